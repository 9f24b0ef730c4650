#pragma once
// The services the shell installs for the lower layers at start-up, removed again when the
// program ends: notifier, file chooser, debug trace, the texts and vocabulary of the catalogue,
// the edition and language for the display, the country settings, the current control and the
// readings link (its factory and its questions to the shell).
#include <functional>
#include <memory>
#include <string>

#include <QtCore/QString>

#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/uDataModuleGestionSystemeID.h"
#include "shell/core/uConfigPaysServices.h"

namespace karvelon {

class TControle;
class TFormLocalisationConst;
class TZemLocalizer;

// What the persistence and the seeding read of the shell.
class TEtatApplicationShell final : public TEtatApplicationPays, public IEtatSystemeID {
public:
    int NiveauUtilisateur() const override { return niveau_; }
    void SetNiveauUtilisateur(int niveau) { niveau_ = niveau; }
    int Edition() const override;
    std::string LangueExt() const override;
    // Forwarded to the main window's pending file name, once it is installed.
    void SetNomFichierEnAttente(const std::string& name) override {
        if (nomEnAttente_) nomEnAttente_(name);
    }
    void SetReceveurNomEnAttente(std::function<void(const std::string&)> receveur) {
        nomEnAttente_ = std::move(receveur);
    }

private:
    int niveau_ = 0;
    std::function<void(const std::string&)> nomEnAttente_;
};

// A "text|patterns|text|patterns" filter as the Qt open dialog takes it, each letter of the
// patterns matching in either case ("*.C1B" gives "*.[cC]1[bB]").
QString FiltreQtSansCasse(const std::string& filtre);

class TServicesShell {
public:
    using TDebugSink = std::function<void(const std::string& line)>;

    // The catalogue and the vocabulary outlive this object.
    TServicesShell(const TFormLocalisationConst& textes, const TZemLocalizer& vocabulaire);
    ~TServicesShell();
    TServicesShell(const TServicesShell&) = delete;
    TServicesShell& operator=(const TServicesShell&) = delete;

    TEtatApplicationShell& Etat() { return etat_; }
    void SetControleCourant(std::function<TControle*()> getter);
    void SetDebugSink(TDebugSink sink);
    // The reference space the readings link reads, once the persistence exists.
    void SetReferenceLien(std::function<TModelSpace*()> reference);
    // The program's folder the readings link gives the engine, with a trailing "/".
    void SetRepertoireExecutableLien(const std::string& dossier);

private:
    class TImpl;
    TEtatApplicationShell etat_;
    std::unique_ptr<TImpl> impl_;
};

}  // namespace karvelon
