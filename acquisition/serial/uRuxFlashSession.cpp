// The download key's session: the watch loop of TRuxFlashThread, its requests, and the key's
// contents (file table, insertions, transfers).
#include <algorithm>
#include <exception>
#include <utility>

#include "acquisition/serial/uRuxFlashCarte.h"
#include "acquisition/serial/uRuxFlashThread.h"
#include "platform/CodePage.h"
#include "platform/TickCount.h"
#include "tacho/download/zemBufferMemoire.h"
#include "tacho/download/zemCardIdent1B.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon::acquisition {

namespace {

constexpr int kPauseTour = 300;
constexpr int kPauseTourSansPort = 500;
// Given to Progression at the end of a pass, where other calls give an entry's index; being
// negative, it cannot be mistaken for one.
constexpr int kFinProgression = -15;
constexpr int kBlocsFatDiagnostic = 10;
constexpr std::size_t kTailleSerie = 10;

// Offsets in the second block of a stored overview.
constexpr std::size_t kVin = 142;
// The fields adjoin: the 17 VIN bytes end at 158, and the 13 registration bytes from 161 end at
// 173, just before the date.
constexpr std::size_t kNation = 159;
constexpr std::size_t kPageCode = 160;
constexpr std::size_t kImmatriculation = 161;
constexpr std::size_t kDateCourante = 174;

// The table end when block i is the last: after its last used entry, else its start (0 for
// block 0), plus one.
int FinDuDernierBloc(std::span<const std::uint8_t> bloc, int i) {
    // A type byte of 0xFF marks an unused entry. The last used one counts, so gaps before it stay
    // inside the table. With entry 2 the last used in block 1, the end is 256 + 3 x 8 + 1 = 281,
    // from which ConstruitInsertions gets (281 - 1) / 8 = 35 entries.
    int last = -1;
    for (int k = 0; k < TEntreeFat::kParBloc; ++k) {
        if (bloc[static_cast<std::size_t>(k) * TEntreeFat::kTaille + 2] != 0xFF) last = k;
    }
    const int start = i * static_cast<int>(kTailleBlocCle);
    if (last >= 0) return start + (last + 1) * static_cast<int>(TEntreeFat::kTaille) + 1;
    return i == 0 ? 0 : start + 1;
}

// A stored time in seconds since 1970, its seconds dropped and a minute added when there were.
TDateTime MinuteSuperieure(std::uint32_t seconds) {
    // 120 seconds give 2 minutes and 121 give 3. Dividing by the 1440 minutes of a day turns them
    // into the day fraction a TDateTime holds.
    const std::uint64_t minutes = seconds / 60 + (seconds % 60 != 0 ? 1 : 0);
    return kTimeRealZero + static_cast<double>(minutes) / 1440.0;
}

using Bloc = std::array<std::uint8_t, kTailleBlocCle + 1>;

}  // namespace

// ---- session loop ----

void TRuxFlashThread::Execute() {
    try {
        OuvrePort();
    } catch (const std::exception&) {
        // Without a port there is nothing to watch or disconnect, so the thread ends here.
        Erreur(kErreurPort);
        return;
    }
    try {
        while (!Terminated()) Tour();
    } catch (...) {
        EnvoieMessage("TRuxFlashThread.Execute - Except", 1);
    }
    // This runs after a normal end and after an exception in the loop alike, in its own try so
    // that nothing escapes the thread's function.
    try {
        Deconnecte();
    } catch (...) {
        // The thread ends all the same.
    }
}

void TRuxFlashThread::Tour() {
    // Surveille clears portActif_ when detection throws. From then on a turn only disconnects and
    // waits; requests are not looked at.
    if (!portActif_) {
        try {
            Deconnecte();
        } catch (...) {
            Statuts[0] = ecAbsente;
            NotifySource(dsetDisconnected);
        }
        Pause(kPauseTourSansPort);
        return;
    }
    if (!Port() || !Port()->IsOpen()) OuvrePort();
    // This copy is what the exchange below compares with: requete_ goes back to rqAucune only if
    // it still holds the request just handled.
    int requete = requete_;
    TraiteRequete(requete);
    // A request asked for meanwhile is kept for the next turn.
    requete_.compare_exchange_strong(requete, rqAucune);
    Pause(kPauseTour);
}

void TRuxFlashThread::TraiteRequete(int requete) {
    switch (requete) {
        case rqAucune: return Surveille();
        case rqDechargement: return Dechargement();
        case rqMiseAJour: return MiseAJour();
        case rqEcritParametres:
            if (TestModeNormal()) EcritParametres();
            return;
        case rqEfface:
            // A key that does not reach normal mode and an erasure that fails are reported alike;
            // the erasure is not tried in the first case.
            if (!TestModeNormal() || !EffaceFlash()) Erreur(kErreurLecture);
            return;
        case rqTestFlash:
            if (TestModeNormal()) TestFlash();
            return;
        case rqLitFichiers: return LitFichiers();
        case rqTestMode1:
            if (!TestModeNormal()) return;
            // The disconnection is announced whether or not the command succeeded; a failure adds
            // the error before it.
            if (!EnvoieCommandeU()) NotifySource(dsetError);
            return NotifySource(dsetDisconnected);
        case rqTestMode3:
            if (TestModeNormal() && EcritParametres()) NotifySource(dsetDisconnected);
            return;
        default: return;
    }
}

void TRuxFlashThread::Surveille() {
    int etat = ecAbsente;
    try {
        etat = DetecteCle();
    } catch (const std::exception&) {
        portActif_ = false;
    }
    // Statuts[0] is the state found now and Statuts[1] that of the previous turn. CleArrivee runs
    // only when they differ, so a key left in place is handled once, and Statuts[1] must be
    // updated after that comparison.
    Statuts[0] = static_cast<std::uint8_t>(etat);
    if (etat != Statuts[1]) CleArrivee(etat);
    Statuts[1] = static_cast<std::uint8_t>(etat);
    const std::uint32_t now = platform::TickCount();
    if (mode_ == 0 && etat == ecAbsente &&
        platform::TickReached(now, dernierAvisAbsence_, Delai(TDelaiRuxFlash::TIMEOUT_CONNECTED))) {
        // Restarting the delay here spaces the absence notices; otherwise, once it had run out,
        // one would go out on every turn.
        dernierAvisAbsence_ = now;
        NotifySource(dsetError);
    }
}

void TRuxFlashThread::CleArrivee(int etat) {
    if (etat == ecNormal) return CleNormale();
    if (etat == ecBoot) {
        // In boot mode the parameters are not read: only the latest firmware version is looked up
        // before the key is announced.
        ListeFirmwares();
        Ecrit(versionDisponible_, DerniereVersion());
        return NotifySource(dsetConnecting);
    }
    NotifySource(dsetDisconnected);
    const std::lock_guard lock(donnees_);
    // The contents belong to the key that was there, so they are dropped together with the index
    // into them. A version still waiting to be written to the parameters is forgotten too.
    insertions_.Clear();
    courante_ = 0;
    versionDisponible_.clear();
    versionInstallee_.clear();
}

// Handles a key that has just appeared in normal mode. Its parameters may be written up to three
// times: defaults for an erased key, a serial number for a key without one, then the version just
// installed. Fields change under donnees_, but the lock is released before each EcritParametres.
// When the parameters cannot be read, all this is skipped and the key is still announced.
void TRuxFlashThread::CleNormale() {
    ListeFirmwares();
    if (LitParametres()) {
        bool efface = false;
        {
            const std::lock_guard lock(donnees_);
            efface = params_.EstEfface();
            if (efface) params_.ValeursEffacement();
        }
        if (efface) EcritParametres();
        // Copied after the defaults are set, so that the handler receives the values now in force.
        TRuxFlashParams params = Parametres();
        const TGestionSerialNumber handler = Lu(onGestionSerialNumber_);
        if (params.NumeroSerie.empty() && handler) {
            std::string serial;
            {
                // The handler runs under the serial number lock, not under donnees_, so threads
                // sharing that lock ask for numbers one at a time while the key's data stays
                // available. The answer is then cut to the 10 characters the field allows.
                const std::lock_guard lock(VerrouNumeroSerieRuxFlash());
                serial = handler(params.NumeroSerie, params.VersionFirmware);
            }
            {
                const std::lock_guard lock(donnees_);
                params_.NumeroSerie = platform::Utf8Left(serial, kTailleSerie);
            }
            EcritParametres();
        }
        std::string installee;
        {
            const std::lock_guard lock(donnees_);
            // Taking the value and emptying it in one step means an installed version is written
            // to the parameters once.
            installee = std::exchange(versionInstallee_, std::string());
            if (!installee.empty()) params_.VersionFirmware = installee;
        }
        if (!installee.empty()) EcritParametres();
    }
    Ecrit(versionDisponible_, DerniereVersion());
    NotifySource(dsetConnecting);
}

void TRuxFlashThread::Dechargement() {
    bool echec = false;
    if (ExecuteUpdate) {
        // The state is noted before programming, which may change it. A key that started in boot
        // mode stops after the update, without a download.
        const bool boot = EtatConnexion() == ecBoot;
        echec = !ProgrammeVersion(VersionDisponible());
        if (boot) return NotifySource(dsetDisconnecting);
    }
    // Another request set during the update cancels this download; Tour leaves it in place, so the
    // next turn handles it.
    if (echec || requete_ != rqDechargement || !TestModeNormal() ||
        !ChangeVitesse(MaxComSpeed, true))
        return;
    switch (LitFat()) {
        case 1: return Erreur(kErreurLecture);
        // A full table is reported but does not stop the work, since its entries can still be
        // listed. A read error does.
        case 2: Erreur(kErreurFatPleine); break;
        default: break;
    }
    if (!DiagnosticMode) ConstruitInsertions();
    NotifySource(dsetConnected);
}

void TRuxFlashThread::MiseAJour() {
    if (ExecuteUpdate) {
        // The requested version takes precedence; the available one is used when none was named.
        std::string version = VersionDemandee();
        if (version.empty()) version = VersionDisponible();
        const bool boot = EtatConnexion() == ecBoot;
        ProgrammeVersion(version);
        if (boot) return NotifySource(dsetDisconnecting);
    }
    if (mode_ == -1 || EtatConnexion() != ecNormal || !TestModeNormal()) return;
    if (!EnvoieCommandeT()) NotifySource(dsetError);
    NotifySource(dsetDisconnected);
}

// ---- file table and insertions ----

int TRuxFlashThread::LitFat() {
    // Reset first, so that a read error or the early diagnostic stop leaves a table end of 0,
    // which ConstruitInsertions takes as no entries.
    finFat_ = 0;
    Bloc bloc{};
    for (int i = 0; i < kBlocsFat; ++i) {
        if (Terminated() || !LitBlocs(i, 1, bloc)) return 1;
        // The buffer has one byte more than a block; only the 256 data bytes may go into the table
        // image.
        const auto data = std::span<const std::uint8_t>(bloc).first(kTailleBlocCle);
        std::copy(data.begin(), data.end(),
                  fat_.begin() + static_cast<std::ptrdiff_t>(i) * static_cast<std::ptrdiff_t>(kTailleBlocCle));
        // The last of the 32 entries starts at 31 x 8 = 248. If its first byte and its type byte
        // are both 0xFF, the block is not full, so the table ends in it and reading stops.
        const std::size_t last = (TEntreeFat::kParBloc - 1) * TEntreeFat::kTaille;
        if (data[last] == 0xFF && data[last + 2] == 0xFF) {
            finFat_ = FinDuDernierBloc(data, i);
            return 0;
        }
        if (DiagnosticMode && i + 1 >= kBlocsFatDiagnostic) return 0;
        Pause(10);
    }
    // Every block is used: every entry is listed.
    finFat_ = kBlocsFat * static_cast<int>(kTailleBlocCle) + 1;
    return 2;
}

bool TRuxFlashThread::ConstruitInsertions() {
    const int n = finFat_ > 0 ? (finFat_ - 1) / static_cast<int>(TEntreeFat::kTaille) : 0;
    {
        const std::lock_guard lock(donnees_);
        // The old list goes before the test for an empty table, so an empty key does not show the
        // previous contents.
        insertions_.Clear();
        courante_ = 0;
    }
    if (n == 0) return true;
    Rapporte("%1", -n);
    // The list is built locally and moved in at the end, so the lock is not held during the reads
    // from the key and no other thread sees it half built.
    TListInsertionVehicule liste;
    TInsertionVehicule* courante = nullptr;
    // Pointers to insertions survive the growth of the list, because it holds them through
    // unique_ptr.
    const TInsertionVehicule* precedente = nullptr;
    bool ombrix = false;
    bool ok = true;
    for (int i = 0; i < n && !Terminated(); ++i) {
        const TEntreeFat entree = TEntreeFat::Lit(fat_, i);
        // An insertion is a run of neighbouring entries with one number; the same number further
        // on starts a new one. The first test also keeps index -1 from being read.
        if (!courante || entree.Insertion != TEntreeFat::Lit(fat_, i - 1).Insertion) {
            precedente = courante;
            courante = &liste.Ajoute();
            ombrix = false;
            Pause(10);
        }
        // The entry is added before the Ombrix test, so entries after the end mark still count in
        // the insertion though they are no longer examined.
        courante->Entrees.push_back({entree.Type, entree.PremierBloc, entree.NombreBlocs, i});
        if (ombrix) continue;
        ombrix = OmbrixMode && entree.Type == kFatFinOmbrix;
        const auto voisine = [&](int j) {
            return j >= 0 && j < n && TEntreeFat::Lit(fat_, j).Insertion == entree.Insertion &&
                   TEntreeFat::Lit(fat_, j).Type == kFatActivites;
        };
        // Only the ends of a run of activity entries are read: for entries 4 to 8 of one
        // insertion, 4 and 8. This saves a read per inner day and relies on the days being stored
        // in order.
        const bool bordDeSerie = !voisine(i - 1) || !voisine(i + 1);
        if (!ExamineEntree(*courante, entree, precedente, bordDeSerie)) {
            ok = false;
            break;
        }
        Progression(i);
    }
    {
        const std::lock_guard lock(donnees_);
        // Also reached after a failure or a stop request, so the insertions built so far remain
        // visible.
        insertions_ = std::move(liste);
    }
    if (!ok) {
        Erreur(kErreurLecture);
        return false;
    }
    Progression(kFinProgression);
    return true;
}

bool TRuxFlashThread::ExamineEntree(TInsertionVehicule& insertion, const TEntreeFat& entree,
                                    const TInsertionVehicule* precedente, bool bordDeSerie) {
    // Other types leave the selection at its default of true, except a failed download, which
    // clears it.
    if (entree.Type == kFatRecapitulatif || entree.Type == kFatCarte)
        insertion.Selection = entree.Selection;
    switch (entree.Type) {
        case kFatEchec:
            insertion.Selection = false;
            insertion.Nom = "%%sErreur%%";
            return true;
        case kFatRecapitulatif: return LitRecapitulatif(insertion, entree);
        case kFatActivites: return !bordDeSerie || LitJour(insertion, entree);
        case kFatCarte:
            // A driver card is a card whether or not an insertion came before it.
            insertion.Carte = true;
            insertion.Nom = "%%SdtCARTE_CONDUCTEUR%%";
            // The card's file is not searched for a download date, so the date comes from the
            // insertion before it; without one it stays 0. The name set here remains only if
            // LitCarte finds no holder.
            if (precedente) {
                insertion.Nom += "%%sDans%%" + platform::TrimControls(precedente->Nom);
                insertion.DateDechargement = precedente->DateDechargement;
            }
            return LitCarte(insertion, entree);
        default: return true;
    }
}

bool TRuxFlashThread::LitRecapitulatif(TInsertionVehicule& insertion, const TEntreeFat& entree) {
    Bloc bloc{};
    // The offsets used below count from the overview's second block, hence the + 1; the first is
    // not needed.
    if (!LitBlocs(entree.PremierBloc + 1, 1, bloc)) return false;
    insertion.Identifiant = ExtractCardString(bloc, kVin, 17);
    insertion.Nation = bloc[kNation];
    const std::string registration(bloc.begin() + kImmatriculation, bloc.begin() + kImmatriculation + 13);
    insertion.Nom = platform::CodePageToUtf8(platform::TrimControls(registration), bloc[kPageCode]);
    insertion.DateDechargement = MinuteSuperieure(GrosBoutiste(bloc, kDateCourante, 4));
    return true;
}

bool TRuxFlashThread::LitJour(TInsertionVehicule& insertion, const TEntreeFat& entree) {
    Bloc bloc{};
    if (!LitBlocs(entree.PremierBloc, 1, bloc)) return false;
    // The date is the first 4 bytes of the payload, which starts at offset 3 in a one-block file
    // and at 5 when the first byte is 0, the sign of a file spanning blocks.
    const TDateTime day = TimeRealToDate(GrosBoutiste(bloc, bloc[0] != 0 ? 3 : 5, 4));
    // The initial bounds, year 3000 for the start and 1000 for the end, give way to any real day,
    // so a single day becomes both start and end.
    insertion.DebutPeriode = std::min(insertion.DebutPeriode, day);
    insertion.FinPeriode = std::max(insertion.FinPeriode, day);
    return true;
}

bool TRuxFlashThread::LitCarte(TInsertionVehicule& insertion, const TEntreeFat& entree) {
    try {
        std::vector<std::uint8_t> blocs(static_cast<std::size_t>(entree.NombreBlocs) * kTailleBlocCle + 1);
        if (!LitZone(entree.PremierBloc, entree.NombreBlocs, false, blocs))
            throw EZEMException("lecture des blocs " + std::to_string(entree.PremierBloc));
        const std::vector<std::uint8_t> data =
            ExtraitFichierCle(blocs, entree.NombreBlocs, true).value_or(std::vector<std::uint8_t>());
        const TResumeCarteCle carte = ScanneCarteCle(data);
        // Assigned rather than narrowed: a card without activities gets 0 for both dates instead
        // of keeping the initial bounds.
        insertion.DebutPeriode = carte.DebutActivites;
        insertion.FinPeriode = carte.FinActivites;
        if (carte.Titulaire) insertion.Nom = carte.Nom + "_" + carte.Prenoms;
        if (carte.Identification) {
            insertion.Identifiant = carte.NumeroCarte;
            insertion.Nation = carte.Nation;
        }
        return true;
    } catch (const std::exception& e) {
        EnvoieMessage(std::string("EXCEPTION GetDataCarte : ") + e.what(), 1);
        return false;
    }
}

// ---- transfer ----

void TRuxFlashThread::LitFichiers() {
    if (!DebugFileName().empty()) {
        DumpMemoire();
        // Clearing the name makes the memory dump happen once per name given.
        SetDebugFileName({});
    }
    Rapporte("*", 0);
    int count = 0;
    {
        const std::lock_guard lock(donnees_);
        count = insertions_.Count();
    }
    for (int i = 0; i < count && !Terminated(); ++i) {
        if (!TransfereInsertion(i)) {
            Erreur(kErreurLecture);
            Progression(kFinProgression);
            // The first failure ends the transfer: later insertions are not read, and the closing
            // disconnection notice is not sent.
            return;
        }
    }
    Progression(kFinProgression);
    NotifySource(dsetDisconnecting);
}

// Nothing for an insertion not chosen; false when its blocks could not be read.
bool TRuxFlashThread::TransfereInsertion(int index) {
    TInsertionVehicule* insertion = nullptr;
    {
        const std::lock_guard lock(donnees_);
        TInsertionVehicule& candidate = insertions_.Items(index);
        if (!candidate.Selection || candidate.EstRecapitulatifSeul()) return true;
        // The pointer is used after the lock is released. CleArrivee and ConstruitInsertions,
        // which clear the list, run on this same thread and so cannot do it meanwhile.
        insertion = &candidate;
    }
    // The current insertion is set before the notices, so that a listener can tell which one they
    // concern.
    SetCourante(index, *insertion);
    NotifySource(dsetIdentified);
    if (!LitZone(insertion->PremierBloc(), insertion->NombreBlocs(), true, insertion->Donnees(),
                 BlocsParRequete))
        return false;
    NotifySource(dsetDataAvailable);
    // The entries this insertion holds, by their place in the table.
    for (const TRuxFlashFat& entree : insertion->Entrees) {
        // Reached only after a successful read, so a failed transfer marks nothing. These are the
        // two types whose selection bit ExamineEntree takes over.
        if (entree.Type == kFatRecapitulatif || entree.Type == kFatCarte)
            MarqueDejaLu(entree.IndexFat);
    }
    return true;
}

}  // namespace karvelon::acquisition
