/*
 * Puts the texts of the open forms into the current language and can bring the code's own texts
 * back. A language change reloads the file and then walks the forms; the walk pairs each text with
 * a key, looks it up in the section named by the form's class and writes the result. The first
 * time a translation replaces a text, the original is saved as a dynamic property on a Qt object,
 * and a key missing from a later file falls back to it. Loading has to come before translating,
 * because lookups read the file already held in memory.
 */
#include "shell/forms/uTraductionFormes.h"

#include <QtCore/QVariant>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

#include <functional>
#include <vector>

#include "platform/FileOps.h"
#include "shell/forms/uFormAncetre.h"
#include "shell/texts/uLangues.h"
#include "tacho/model/zemDebugOutput.h"

namespace karvelon {

namespace {

// Not owned. The last object constructed takes this slot and gives it up in its destructor.
const TTraductionFormes* gTraduction = nullptr;

// The Qt property a design property stands for on that object; empty when it has none.
QByteArray ProprieteQt(const QObject& objet, std::string_view propriete, bool formeElleMeme) {
    if (propriete == "Hint")
        return "toolTip";
    if (propriete != "Caption")
        return {};
    if (formeElleMeme)
        return "windowTitle";
    // The order matters: an object that has both properties gets its text changed, not its title.
    for (const char* nom : {"text", "title"})
        if (objet.metaObject()->indexOfProperty(nom) >= 0)
            return nom;
    return {};
}

// One text of a form: the object that keeps its text from the code, how it is read and written.
struct TTexteForme {
    QObject* Porteur;
    QByteArray Memoire;  // the dynamic property holding the code's text
    std::function<QString()> Lit;
    std::function<void(const QString&)> Ecrit;
};

// Both functions hold objet by reference, so the result must not outlive the widget; propriete is
// copied.
TTexteForme TexteDePropriete(QObject& objet, const QByteArray& propriete) {
    return {&objet, "karvelonFrancais_" + propriete, [&objet, propriete] { return objet.property(propriete).toString(); },
            [&objet, propriete](const QString& texte) { objet.setProperty(propriete, texte); }};
}

// Writes the text, keeping the code's text the first time so French can come back.
void Applique(const TTexteForme& cible, const std::optional<std::string>& texte) {
    // An invalid value means that no translation has touched this text yet, so without a
    // translation there is nothing to restore.
    QVariant origine = cible.Porteur->property(cible.Memoire);
    if (!origine.isValid()) {
        if (!texte)
            return;
        // Has to be read before Ecrit runs, or the translated text would be saved as the original.
        origine = cible.Lit();
        cible.Porteur->setProperty(cible.Memoire, origine);
    }
    cible.Ecrit(texte ? QString::fromStdString(*texte) : origine.toString());
}

// The tab titles ("<page>.Caption") and the list column titles ("<list>.Columns.<n>.Caption"),
// which are no properties of a widget.
template <class Visiteur>
void PourChaqueTitre(TFormAncetre& form, Visiteur visite) {
    for (QTabWidget* onglets : form.findChildren<QTabWidget*>())
        for (int i = 0; i < onglets->count(); ++i) {
            QWidget* page = onglets->widget(i);
            // The original title is kept on the page itself, so it stays with that page if its tab
            // index changes later.
            if (!page->objectName().isEmpty())
                visite(TTexteForme{page, "karvelonFrancais_onglet", [onglets, i] { return onglets->tabText(i); },
                                   [onglets, i](const QString& texte) { onglets->setTabText(i, texte); }},
                       page->objectName().toStdString() + ".Caption", false);
        }
    for (QTreeWidget* liste : form.findChildren<QTreeWidget*>()) {
        if (liste->objectName().isEmpty())
            continue;
        // All columns save on the same list widget, so the number is part of the property name:
        // column 2 uses karvelonFrancais_colonne2.
        for (int c = 0; c < liste->columnCount(); ++c)
            visite(TTexteForme{liste, "karvelonFrancais_colonne" + QByteArray::number(c),
                               [liste, c] { return liste->headerItem()->text(c); },
                               [liste, c](const QString& texte) { liste->headerItem()->setText(c, texte); }},
                   liste->objectName().toStdString() + ".Columns." + std::to_string(c) + ".Caption", false);
    }
}

// Every text of the form that a translation touched or may touch.
template <class Visiteur>
void PourChaqueTexte(TFormAncetre& form, Visiteur visite) {
    visite(TexteDePropriete(form, "windowTitle"), std::string("Caption"), true);
    for (QWidget* enfant : form.findChildren<QWidget*>()) {
        if (enfant->objectName().isEmpty())
            continue;
        for (const char* propriete : {"Caption", "Hint"}) {
            const QByteArray qt = ProprieteQt(*enfant, propriete, false);
            if (!qt.isEmpty())
                visite(TexteDePropriete(*enfant, qt), enfant->objectName().toStdString() + "." + propriete, false);
        }
    }
    PourChaqueTitre(form, visite);
}

}  // namespace

TTraductionFormes::TTraductionFormes(TGestionLangues& langues)
    : langues_(langues), abonnement_(langues.Abonne([this](const std::string&) {
          ChargeFichier();
          TraduitFormes();
      })) {
    // The constructor's body loads the file but does not translate forms that are already open.
    ChargeFichier();
    gTraduction = this;
}

TTraductionFormes::~TTraductionFormes() {
    langues_.Desabonne(abonnement_);
    // A later instance may have taken the slot, and then it must stay installed.
    if (gTraduction == this)
        gTraduction = nullptr;
}

void TTraductionFormes::ChargeFichier() {
    // Dropped first, so that a language without a file, or with one that fails to load, leaves no
    // earlier translation in use.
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
    PourChaqueTexte(form, [&](const TTexteForme& cible, const std::string& cle, bool formeElleMeme) {
        std::optional<std::string> texte;
        std::vector<std::string> cles{cle};
        // The form's title tries "<form name>.Caption" first and then plain "Caption"; the loop
        // below keeps the first one found.
        if (formeElleMeme)
            cles.insert(cles.begin(), nomForme + "." + cle);
        for (const std::string& essai : cles)
            if (fichier_ && !texte && fichier_->ValueExists(section, essai))
                texte = DeEchappeTexteLangue(fichier_->ReadString(section, essai, ""));
        Applique(cible, texte);
    });
}

void TTraductionFormes::TraduitFormes() const {
    for (TFormAncetre* form : TFormAncetre::ListeFormsAncetre())
        TraduitForme(*form);
}

const TTraductionFormes* GetTraductionFormes() { return gTraduction; }

}  // namespace karvelon
