/*
 * Reads a control folder into the year and month tree and works out where the main program keeps
 * its files. ListeControlesRepertoire runs AddControlesFichier file by file on one shared tree and
 * turns an exception into a line of Ignores, the form MessageFichiersIgnores joins into one text.
 * The tree comes out unsorted, so TrieArbre has to follow where order matters.
 */
#include "backup/core/uListeControles.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

#include "forms/storedcontrols/uBalisesControle.h"
#include "model/reference/uPosteSession.h"
#include "platform/FileNames.h"
#include "shell/core/uEdition.h"
#include "tacho/model/zemDates.h"
#include "tacho/sources/uZemSource1B.h"

namespace karvelon {

namespace fs = std::filesystem;

void AddControlesFichier(const fs::path& fichier, TElementList& annees) {
    const std::string texte = LitTexteFichier(fichier);
    // Every date first: a bad one leaves the file out whole.
    std::vector<std::pair<int, int>> dates;
    ForEachBlock(texte, "Controle", [&dates](std::string_view bloc) {
        int annee = 0, mois = 0, jour = 0;
        // A date that can't be read throws here, while annees is still untouched.
        DecodeDate(GetBaliseDateHeure(GetBalise(bloc, "controleDate")), annee, mois, jour);
        dates.emplace_back(annee, mois);
    });
    const std::string nom = fichier.filename().string();
    for (const auto& [annee, mois] : dates) {
        TGroupeControle& groupeAnnee = TrouveOuAjouteGroupe(annees, TGroupeControle::Annee, annee);
        TGroupeControle& groupeMois = TrouveOuAjouteGroupe(groupeAnnee.Children, TGroupeControle::Mois, mois);
        // Two controls of one file in the same month give two leaves of the same name.
        groupeMois.Children.push_back(std::make_unique<TElementControle>(nom));
    }
}

TListeControles ListeControlesRepertoire(const fs::path& dossier) {
    TListeControles liste;
    for (const std::string& nom : ListeFichiersControle(dossier)) {
        // Caught file by file, so one damaged file does not hide the others.
        try {
            AddControlesFichier(dossier / nom, liste.Annees);
        } catch (const std::exception& erreur) {
            liste.Ignores.push_back(nom + " : " + erreur.what());
        }
    }
    return liste;
}

void TrieArbre(TElementList& annees) {
    TrieElements(annees);
    for (const auto& annee : annees) {
        // The casts rely on the shape AddControlesFichier builds: groups on the first two levels,
        // leaves on the third.
        auto& mois = static_cast<TGroupeControle&>(*annee).Children;
        TrieElements(mois);
        for (const auto& unMois : mois)
            TrieElements(static_cast<TGroupeControle&>(*unMois).Children);
    }
}

std::string MessageFichiersIgnores(const std::vector<std::string>& ignores) {
    if (ignores.empty())
        return {};
    std::string message = "Fichiers de contrôle illisibles, absents de la liste :";
    for (const std::string& ligne : ignores)
        message += "\n" + ligne;
    return message;
}

std::string GetCheminFichierControle(const fs::path& fichierReference) {
    std::string valeur;
    // A file that can't be opened leaves valeur empty; an exception of another type goes on to the
    // caller.
    try {
        valeur = GetBaliseContent(LitTexteFichier(fichierReference), "cheminFichierControle");
    } catch (const EFOpenError&) {
        // No reference-model file: the working folder.
    }
    return CheminAbsolu(valeur);
}

fs::path NomFichierReferenceSauvegarde() {
    std::string base = GetExeBaseName();
    std::string majuscules = base;
    std::transform(majuscules.begin(), majuscules.end(), majuscules.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // The position found in the upper-cased copy fits base, whose case is kept: "KarvelonBackup"
    // gives "Karvelon", "TORVA-BBACKUP" gives "TORVA-B".
    if (const std::size_t position = majuscules.rfind("BACKUP"); position != std::string::npos)
        base.erase(position, 6);
    const fs::path dossier = GetRepertoireTravail();
    const std::string nom = base + ".XML";
    return platform::FindNoCase(dossier, nom).value_or(dossier / nom);
}

}  // namespace karvelon
