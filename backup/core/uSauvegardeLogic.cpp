/*
 * Builds the tree of stored controls and backs up the ticked ones, either straight into a folder
 * or by way of a temporary folder that is then burnt. The constructor finds the control folder,
 * lists and sorts its files, ticks the control named by a single argument and loads the saved
 * settings. Execute turns the ticks into names and passes them to one of two paths, which both
 * copy through CopieControlesCoches. They differ in when sources are deleted: the folder path
 * leaves it to the copy, the CD path waits for the burn.
 */
#include "backup/core/uSauvegardeLogic.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "backup/core/uListeControles.h"
#include "model/reference/uPosteSession.h"
#include "platform/SettingsStore.h"
#include "shell/core/uFichiersUtils.h"

namespace karvelon {

namespace fs = std::filesystem;

namespace {

constexpr const char* kValeurPurge = "CheckBoxPurge";
constexpr const char* kValeurRepertoire = "EditRepertoire";
constexpr const char* kValeurDestination = "RadioGroupDestination";

std::string Majuscules(std::string texte) {
    // The parameter is unsigned char because toupper is undefined for negative values, which
    // accented bytes give where char is signed.
    std::transform(texte.begin(), texte.end(), texte.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return texte;
}

// Searches depth first and returns the first match, still owned by the tree. The name must already
// be upper-cased, as only the leaf's side is converted here; a group is entered but never matched
// by its own name.
TElementControle* TrouveControle(const TElementList& liste, const std::string& nomMajuscules) {
    for (const auto& element : liste) {
        if (auto* groupe = dynamic_cast<TGroupeControle*>(element.get())) {
            if (auto* trouve = TrouveControle(groupe->Children, nomMajuscules))
                return trouve;
        } else if (auto* controle = dynamic_cast<TElementControle*>(element.get());
                   controle != nullptr && Majuscules(controle->Nom) == nomMajuscules) {
            return controle;
        }
    }
    return nullptr;
}

// Removes the folder and its content when it goes; errors are ignored.
struct TSupprimeDossier {
    std::string Dossier;
    ~TSupprimeDossier() {
        // With an error code remove_all reports failure instead of throwing, and an exception
        // leaving a destructor would end the program.
        std::error_code erreur;
        if (!Dossier.empty())
            fs::remove_all(CheminFichier(Dossier), erreur);
    }
};

}  // namespace

IMessagesSauvegarde::~IMessagesSauvegarde() = default;

TSauvegardeLogic::TSauvegardeLogic(TOptionsSauvegarde options) : options_(std::move(options)) {
    // No argument, or two and more, leaves the window in its ordinary mode with the whole tree.
    if (options_.Arguments.size() == 1) {
        avecArgument_ = true;
        argument_ = Majuscules(options_.Arguments.front());
    }
    dossierControle_ = options_.DossierControle ? *options_.DossierControle
                                                : GetCheminFichierControle(NomFichierReferenceSauvegarde());
    TListeControles liste = ListeControlesRepertoire(CheminSysteme(AvecDelimiteurFinal(dossierControle_)));
    annees_ = std::move(liste.Annees);
    ignores_ = std::move(liste.Ignores);
    TrieArbre(annees_);
    if (avecArgument_) {
        // Searched after the sort, so of two leaves with the same name the first in sorted order
        // is ticked.
        controleArgument_ = TrouveControle(annees_, argument_);
        if (controleArgument_ != nullptr)
            controleArgument_->SetChecked(true);
    }
    LitReglages();
}

std::string TSauvegardeLogic::TexteNoeud(const TElement& element) {
    if (const auto* groupe = dynamic_cast<const TGroupeControle*>(&element))
        return groupe->GetText() + " (" + std::to_string(CompteControles(*groupe)) + ")";
    return element.GetText();
}

void TSauvegardeLogic::Affiche() {
    const std::string message = MessageFichiersIgnores(ignores_);
    // Cleared once the message is built, so a second call doesn't name the same files again.
    ignores_.clear();
    if (!message.empty())
        options_.Messages->Message(message);
}

void TSauvegardeLogic::LitReglages() {
    try {
        platform::SettingsStore store(platform::SettingsScope::User);
        if (!store.OpenKey(kCleSauvegarde, false))
            return;
        Purge = store.ReadInteger(kValeurPurge).value_or(0) != 0;
        Repertoire = store.ReadString(kValeurRepertoire).value_or("");
        // A missing value or any number but 1 gives the folder: a stored 7 reads as Repertoire.
        Destination = store.ReadInteger(kValeurDestination).value_or(0) == 1 ? TDestination::CD : TDestination::Repertoire;
    } catch (const platform::ESettingsError&) {
        // The defaults stay.
    }
}

void TSauvegardeLogic::EcritReglages() const {
    try {
        platform::SettingsStore store(platform::SettingsScope::User);
        store.OpenKey(kCleSauvegarde, true);
        store.WriteInteger(kValeurPurge, Purge ? 1 : 0);
        store.WriteString(kValeurRepertoire, Repertoire);
        // The enum's numbers are the stored format, so renumbering TDestination would change what
        // saved settings mean.
        store.WriteInteger(kValeurDestination, static_cast<int>(Destination));
    } catch (const platform::ESettingsError&) {
        // Not kept for the next run.
    }
}

std::vector<std::string> TSauvegardeLogic::NomsCoches() const {
    std::vector<std::string> noms;
    for (const TElementControle* controle : ControlesCoches(annees_))
        noms.push_back(controle->Nom);
    return noms;
}

void TSauvegardeLogic::Execute() {
    // A run for one control never purges, even with Purge read as true; the field itself is
    // untouched, so EcritReglages still saves it.
    const bool purge = Purge && !avecArgument_;
    if (Destination == TDestination::CD)
        ExecuteCD(NomsCoches(), purge);
    else
        ExecuteRepertoire(NomsCoches(), purge);
}

void TSauvegardeLogic::ExecuteRepertoire(const std::vector<std::string>& noms, bool purge) {
    int copies = 0;
    if (!Repertoire.empty()) {
        const fs::path destination = CheminSysteme(AvecDelimiteurFinal(Repertoire));
        std::error_code erreur;
        if (!fs::is_directory(destination, erreur)) {
            options_.Messages->Message("Ce chemin n'existe pas :\n" + Repertoire);
            return;
        }
        copies = CopieControlesCoches(noms, CheminSysteme(AvecDelimiteurFinal(dossierControle_)), destination,
                                      *options_.FichierExiste, purge)
                     .Copies;
    }
    options_.Messages->Message(copies > 0 ? std::to_string(copies) + " fichier(s) exportés avec succés"
                                          : "Aucun fichier à copier.");
}

// The sources are copied into the staging folder without purge; they are deleted only once the
// burning dialog reports a write without error.
void TSauvegardeLogic::ExecuteCD(const std::vector<std::string>& noms, bool purge) {
    // Declared before any return, so the temporary folder is removed on every way out, and only
    // after the burn and the purge.
    TSupprimeDossier racine;
    std::string date;
    try {
        if (options_.PrepareDossierGravure)
            options_.PrepareDossierGravure(racine.Dossier, date);
        else
            CreeRepertoireTempDate(racine.Dossier, date);
        if (racine.Dossier.empty() || date.empty()) {
            options_.Messages->Message("Impossible de créer le répertoire " + GetRepertoireTemp());
            return;
        }
    } catch (const std::exception& erreur) {
        options_.Messages->Message(erreur.what());
        return;
    }
    // The files go into the dated folder, while Grave later receives the root above it.
    const TResultatCopie copie = CopieControlesCoches(noms, CheminSysteme(AvecDelimiteurFinal(dossierControle_)),
                                                      CheminFichier(date), *options_.FichierExiste, false);
    if (copie.Copies <= 0) {
        options_.Messages->Message("Aucun fichier à graver.");
        return;
    }
    // Without a Grave function the result counts as not burnt, and the sources stay.
    const bool grave = options_.Grave && options_.Grave(CheminFichier(racine.Dossier));
    if (grave && purge)
        PurgeFichiers(copie.Sources);
}

}  // namespace karvelon
