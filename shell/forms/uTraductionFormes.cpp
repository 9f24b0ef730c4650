#include "shell/forms/uTraductionFormes.h"

#include <QtCore/QVariant>

#include <vector>

#include "platform/FileOps.h"
#include "shell/forms/uFormAncetre.h"
#include "shell/texts/uLangues.h"
#include "tacho/model/zemDebugOutput.h"

namespace karvelon {

namespace {

const TTraductionFormes* gTraduction = nullptr;

// The Qt property a design property stands for on that object; empty when it has none.
QByteArray ProprieteQt(const QObject& objet, std::string_view propriete, bool formeElleMeme) {
    if (propriete == "Hint")
        return "toolTip";
    if (propriete != "Caption")
        return {};
    if (formeElleMeme)
        return "windowTitle";
    for (const char* nom : {"text", "title"})
        if (objet.metaObject()->indexOfProperty(nom) >= 0)
            return nom;
    return {};
}

// Sets the property, keeping the code's text the first time so French can come back.
void Applique(QObject& objet, const QByteArray& propriete, const std::optional<std::string>& texte) {
    const QByteArray francais = "karvelonFrancais_" + propriete;
    QVariant origine = objet.property(francais);
    if (!origine.isValid()) {
        if (!texte)
            return;
        origine = objet.property(propriete);
        objet.setProperty(francais, origine);
    }
    objet.setProperty(propriete, texte ? QVariant(QString::fromStdString(*texte)) : origine);
}

// Every (object, property) of the form that a translation touched or may touch.
template <class Visiteur>
void PourChaqueTexte(TFormAncetre& form, Visiteur visite) {
    visite(form, QByteArray("windowTitle"), std::string("Caption"), true);
    for (QWidget* enfant : form.findChildren<QWidget*>()) {
        if (enfant->objectName().isEmpty())
            continue;
        for (const char* propriete : {"Caption", "Hint"}) {
            const QByteArray qt = ProprieteQt(*enfant, propriete, false);
            if (!qt.isEmpty())
                visite(*enfant, qt, enfant->objectName().toStdString() + "." + propriete, false);
        }
    }
}

}  // namespace

TTraductionFormes::TTraductionFormes(TGestionLangues& langues)
    : langues_(langues), abonnement_(langues.Abonne([this](const std::string&) {
          ChargeFichier();
          TraduitFormes();
      })) {
    ChargeFichier();
    gTraduction = this;
}

TTraductionFormes::~TTraductionFormes() {
    langues_.Desabonne(abonnement_);
    if (gTraduction == this)
        gTraduction = nullptr;
}

void TTraductionFormes::ChargeFichier() {
    fichier_.reset();
    for (const TLangue& langue : langues_.ListeLangues()) {
        if (langue.Code != langues_.LangueCourante() || langue.Fichier.empty())
            continue;
        try {
            fichier_ = platform::IniFile::FromText(platform::ReadFileBounded(langue.Fichier, TGestionLangues::kTailleMaxFichier));
        } catch (const std::exception& erreur) {
            ZemDebugOutput("Fichier de langue illisible : " + langue.Fichier.string() + " (" + erreur.what() + ")");
        }
        return;
    }
}

void TTraductionFormes::TraduitForme(TFormAncetre& form) const {
    const std::string section = form.NomClasseForme();
    const std::string nomForme = form.objectName().toStdString();
    PourChaqueTexte(form, [&](QObject& objet, const QByteArray& propriete, const std::string& cle, bool formeElleMeme) {
        std::optional<std::string> texte;
        std::vector<std::string> cles{cle};
        if (formeElleMeme)
            cles.insert(cles.begin(), nomForme + "." + cle);
        for (const std::string& essai : cles)
            if (fichier_ && !texte && fichier_->ValueExists(section, essai))
                texte = DeEchappeTexteLangue(fichier_->ReadString(section, essai, ""));
        Applique(objet, propriete, texte);
    });
}

void TTraductionFormes::TraduitFormes() const {
    for (TFormAncetre* form : TFormAncetre::ListeFormsAncetre())
        TraduitForme(*form);
}

const TTraductionFormes* GetTraductionFormes() { return gTraduction; }

}  // namespace karvelon
