#pragma once
// Weekly rests examined in sliding fortnights: in every 14-day window starting on a Monday, the
// two longest weekly rests are compared with the weekly-rest norms.
#include "engine/frame/uZemEnregistrements.h"
#include "engine/frame/uZemFerryTrain.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

// Examines the weekly rests (kind 2) of Rests in the windows starting each Monday from the week
// of Debut to the week of Fin. Shortfalls below Norme45 go to ListeRecup as compensations owed
// (mark 1), surpluses as mark 0 ("H" records built with Hebdomadaire and Option); rests below what
// the window allows go to ListeInfractions as copies carrying the norm they failed. With Verifie,
// a rest already in ListeInfractions (same start) is neither compensated nor listed again.
// Durations are plain (end - start). Nothing happens when Rests is nullptr or empty.
void GereReposHebdoSuede(const TListePGRepos* Rests, TListePGRepos* ListeInfractions,
                         TListeRecup* ListeRecup, TDateTime Debut, TDateTime Fin, TDateTime Norme45,
                         TDateTime Norme24, bool Hebdomadaire, int Option, bool Verifie);

// Inserts a copy of Rest before the first entry that is shorter (equal durations keep their
// order of arrival); nothing when List is nullptr.
void InsereParDuree(const TPGRepos& Rest, TListePGRepos* List);

// With Verifie, true when an entry of List starts exactly at Debut; false otherwise.
bool DejaDansListe(const TListePGRepos* List, bool Verifie, TDateTime Debut);

}  // namespace karvelon
