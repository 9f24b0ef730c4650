#pragma once
// A fresh active space of the control model, with a workstation, texts and format settings of the
// test's own, restored afterwards.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "model/control/BusinessClassesControle.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon::controltest {

// The workstation and country settings a test chooses.
class TFakeShell : public IControleShell {
public:
    TDateTime Now = EncodeDateTime(2009, 3, 5, 14, 7, 9);
    std::string CodePays = "75";
    std::string Reglementation = "UE";
    std::int32_t SessionLieuType = 3;
    TDateTime DebutPeriode = EncodeDateTime(2009, 2, 5, 14, 7, 9);
    mutable std::int32_t LieuTypeDemande = -99;  // the place type the period start was asked for
    std::string NomFichier;
    std::string PaysApplication = "F - France";
    bool DateWithTime = true;
    bool Suisse2011EnAETR = false;
    bool ModeMiseAuPoint = false;
    std::map<std::string, std::int32_t> Gravites;
    std::map<std::string, std::string> Archive;  // the entries of the open control's archive

    TDateTime Maintenant() const override { return Now; }
    std::string GetCodePaysPoste() const override { return CodePays; }
    std::string GetReglementationPoste() const override { return Reglementation; }
    std::int32_t GetSessionLieuType() const override { return SessionLieuType; }
    TDateTime CalculeDebutPeriodeControle(std::int32_t lieuType) const override {
        LieuTypeDemande = lieuType;
        return DebutPeriode;
    }
    std::string GetNomFichierControle() const override { return NomFichier; }
    bool EstPaysEtranger(std::string_view pays) const override;
    bool ControlDateWithTimeInRoadControls() const override { return DateWithTime; }
    bool UseModuleInfractionSuisse2011EnAETR() const override { return Suisse2011EnAETR; }
    bool ReglementationApplicable(std::string_view code, TDateTime debut) const override {
        return ModeMiseAuPoint || IControleShell::ReglementationApplicable(code, debut);
    }
    std::optional<std::string> ExtractEntreeArchive(const std::string& nom) const override {
        const auto found = Archive.find(nom);
        if (found == Archive.end()) return std::nullopt;
        return found->second;
    }
    std::int32_t GetCodeGraviteNatinf(std::string_view natinf) const override {
        const auto found = Gravites.find(std::string(natinf));
        return found == Gravites.end() ? -1 : found->second;
    }
};

// Pictures of infringements: a fixed one, and how many were asked for.
class TFakeFormes : public IControleFormes {
public:
    mutable int Demandes = 0;
    std::optional<TModelBlob> CreateBitmapInfraction(const TInfraction&) const override {
        ++Demandes;
        return TModelBlob{{'B', 'M'}};
    }
};

class ControleTest : public ::testing::Test {
protected:
    ControleTest();
    ~ControleTest() override;

    // A control with its company (the shell's way of starting one).
    TControle& NouveauControle();

    DateSettingsGuard dates;
    TFakeShell shell;
    TFakeFormes formes;
    TModelSpace space;

private:
    std::unique_ptr<TZemFormatSettings> savedFormat_;
};

}  // namespace karvelon::controltest
