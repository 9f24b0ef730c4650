#pragma once
// What the control model asks of the application shell and of the record forms: translatable
// texts, the workstation and its session, country settings, the gravity of an infringement code
// and the picture of an infringement. The shell and the forms install their implementations at
// start-up (not owned: they keep them alive until they install nullptr again); until then the
// built-in ones answer, with the French texts and no workstation.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/framework/zemModelTypes.h"

namespace karvelon {

class TInfraction;

// The translatable texts the control model shows; the defaults are the French texts.
class IControleTextes {
public:
    virtual ~IControleTextes();

    virtual std::string GetPublic() const;                 // "Public"
    virtual std::string GetPrive() const;                  // "Privé"
    virtual std::string GetCopie() const;                  // "Copie"
    virtual std::string GetAnalogique() const;             // "Analogique"
    virtual std::string GetNumerique() const;              // "Numérique"
    virtual std::string GetSans() const;                   // "Sans"
    virtual std::string GetLesdeux() const;                // "Les deux"
    virtual std::string GetAVide() const;                  // "A vide"
    virtual std::string GetCabotage() const;               // "Cabotage"
    virtual std::string GetInternational() const;          // "International"
    virtual std::string GetNational() const;               // "National"
    virtual std::string GetFCOS() const;                   // "FCOS"
    virtual std::string GetADR() const;                    // "ADR"
    virtual std::string GetFIMO() const;                   // "FIMO"
    virtual std::string Getjusquau() const;                // "jusqu'au"
    virtual std::string GetN() const;                      // "N°"
    virtual std::string GetRemorque() const;               // "Remorque"
    virtual std::string GetSemiRemorque() const;           // "Semi-remorque"
    virtual std::string GetSConducteurAuVolant() const;    // "Conducteur au volant au moment du contrôle"
    virtual std::string GetSConducteurEnAttente() const;   // "Conducteur en attente lors du contrôle"
    virtual std::string GetTransportMarchandises() const;  // "Transport de Marchandises"
    virtual std::string GetTransportPersonnes() const;     // "Transport de Personnes"
    virtual std::string GetTexteActivitesDu() const;       // "Activités du"
    virtual std::string GetTexteAu() const;                // "au": the word between two dates
    // The label of a reading's source-type code ("CC" "Lecture de carte : Carte"); "???" for a
    // code without one.
    virtual std::string GetLibelleTypeSourceLocalise(std::string_view code) const;
};

const IControleTextes& GetControleTextes();
void SetControleTextes(const IControleTextes* textes);

// The workstation, its session and the country settings.
class IControleShell {
public:
    virtual ~IControleShell();

    // The current local date and time.
    virtual TDateTime Maintenant() const;
    // The workstation's department code on two characters (padded with "_"); "__" without one.
    virtual std::string GetCodePaysPoste() const;
    // The system identifier of the workstation's regulation; "UE" without one.
    virtual std::string GetReglementationPoste() const;
    // The place type of the working session (0 office .. 3 other place).
    virtual std::int32_t GetSessionLieuType() const;
    // The start of the period a new control checks, for a place type (built in: 28 days back).
    virtual TDateTime CalculeDebutPeriodeControle(std::int32_t lieuType) const;
    // The name, without folder, of the control file open now; empty when none.
    virtual std::string GetNomFichierControle() const;
    // True when the country text differs, without regard to case, from the application's
    // country (built in: no country, so every country but an empty text is foreign).
    virtual bool EstPaysEtranger(std::string_view pays) const;
    // Country settings.
    virtual bool ControlDateWithTimeInRoadControls() const;  // true
    virtual bool UseModuleInfractionSuisse2011EnAETR() const;  // false
    // True when the regulation applies to a control whose period starts then (always in the debug
    // mode). Built in: "UE" from 2007-04-11, "AETR", "OTR1" and "OTR2" from 2008-01-01, any other
    // code never.
    virtual bool ReglementationApplicable(std::string_view code, TDateTime debutPeriodeControle) const;
    // The gravity code of the infringement type of that NATINF code in the reference model; -1
    // when there is none or it has no gravity.
    virtual std::int32_t GetCodeGraviteNatinf(std::string_view natinf) const;
    // The bytes of the entry of that name in the archive of the control open now; none when
    // there is no such entry or no archive (built in: none).
    virtual std::optional<std::string> ExtractEntreeArchive(const std::string& nom) const;
};

const IControleShell& GetControleShell();
void SetControleShell(const IControleShell* shell);

// What the record forms draw for the model.
class IControleFormes {
public:
    virtual ~IControleFormes();
    // The infringement's chart as a BMP picture; none when it cannot be drawn (built in: none).
    virtual std::optional<TModelBlob> CreateBitmapInfraction(const TInfraction& infraction) const;
};

const IControleFormes& GetControleFormes();
void SetControleFormes(const IControleFormes* formes);

// The country profile: whether the SET profile is on. The summaries' counters are then keyed by
// NATINF instead of the EU code, and control files take their SET name. Built in: off.
class IRecapProfil {
public:
    virtual ~IRecapProfil();
    virtual bool IsPaysSet() const;
};

const IRecapProfil& GetRecapProfil();
void SetRecapProfil(const IRecapProfil* profil);

}  // namespace karvelon
