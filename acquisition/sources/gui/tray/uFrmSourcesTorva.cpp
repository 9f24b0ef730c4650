/*
 * Runs the card, USB-key, file and download-key sources behind a tray icon, passing what they read
 * to the import and their progress to the status window. A timer steps the active sources, and
 * their events arrive at one handler per kind: identification stores a request on the session, and
 * the arrival of data sends the bytes to the import. sources_ owns the sources, while plain
 * pointers such as carte_ and ruxFlash_ refer into it and must be cleared when a source is freed.
 * The same timer follows the serial ports, and power events free or rebuild the card and key
 * sources. The USB and download-key handlers share refuse_, which each new key session resets.
 */
#include "acquisition/sources/gui/tray/uFrmSourcesTorva.h"
#include "acquisition/sources/gui/tray/VeilleAlimentation.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <utility>

#include "acquisition/pcsc/uZemSource1BCard.h"
#include "acquisition/serial/uZemSource1BRuxFlash.h"
#include "acquisition/sources/gui/FatDownloadKey.h"
#include "acquisition/sources/gui/uFicFatDownloadkey.h"
#include "acquisition/sources/gui/uFicStatus.h"
#include "acquisition/sources/uZemSource1BFile.h"
#include "acquisition/sources/uZemSource1BUsbKey.h"
#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "platform/TickCount.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/core/uMotDePasse.h"

namespace karvelon::acquisition {

namespace {

// The closing blank in these prefixes is needed, because the file's label is joined directly after
// it.
constexpr const char* kTexteSignature1 = "Signature 1/2 fichier ";
constexpr const char* kTexteLecture = "Lecture fichier ";
constexpr const char* kTexteSignature2 = "Signature 2/2 fichier ";

// Used when the context brings no check of its own. Without CP_ActiveDirectory everybody may read
// and the user's rights are not looked at.
bool AcquisitionAutoriseeParDefaut() {
    return !ConfigPays().CP_ActiveDirectory || DroitsUtilisateur()[DroitLecture];
}

// Anything but mrYes counts as no, so closing the box refuses too.
bool Oui(const std::string& question) {
    return ZemMessageDlg(ToQString(question), TMsgDlgType::mtConfirmation, TMsgDlgButtons{mbYes, mbNo}) == mrYes;
}

TByteStream DonneesSession(TZem_Source& src, std::uint32_t sessionID, std::int32_t index) {
    TByteStream donnees;
    src.ReadSessionData(sessionID, donnees, index);
    return donnees;
}

}  // namespace

// Builds every source before the timer starts. The import is kept by reference and must outlive
// the tray. The status window may be null, so each use of it is tested.
TfrmSourcesTorva::TfrmSourcesTorva(IImportSourcesTorva& import, TContexteSourcesTorva contexte,
                                   TOptionsSourcesTorva options, TFichStatus* status, QObject* parent)
    : QObject(parent),
      import_(import),
      contexte_(std::move(contexte)),
      options_(std::move(options)),
      status_(status),
      parametres_(LitParametresSourcesTorva(options_.Parametres)),
      watch_(options_.Peripheriques) {
    // Must be set before a source can report anything, because Autorise calls this hook without
    // testing it, and calling an empty std::function throws.
    if (!contexte_.AcquisitionAutorisee) contexte_.AcquisitionAutorisee = AcquisitionAutoriseeParDefaut;
    // A reference into options_, so the defaults filled in here also serve later, when a power
    // event or a new port makes the sources again.
    TFabriqueSources& f = options_.Fabrique;
    if (!f.Carte) f.Carte = [](bool seulRux) { return std::make_unique<TZem_Source1BCard>(seulRux); };
    if (!f.CleUsb) f.CleUsb = [] { return std::make_unique<TZem_Source1BUsbKey>(); };
    if (!f.CleRuxFlash) {
        f.CleRuxFlash = [](const std::string& port) { return std::make_unique<TZem_Source1BRuxFlash>(port, -1, false); };
    }
    timer1_ = MakeChild<QTimer>(this);
    timer1_->setInterval(kPeriodeTimer1Ms);
    connect(timer1_, &QTimer::timeout, this, &TfrmSourcesTorva::Timer1Timer);
    // No slot is connected yet: FinStatutDiffere connects one for each use, with the text to show.
    timer2_ = MakeChild<QTimer>(this);
    timer2_->setSingleShot(true);
    timer2_->setInterval(kDelaiFinStatutMs);

    CreeSourceCarte();
    auto cleUsb = f.CleUsb();
    cleUsb->SetFolders(parametres_.Volumes);
    cleUsb->SetExtensions(parametres_.Extensions);
    // The callback's own parameter is the base type, while the handler needs the derived one, so
    // the typed pointer is captured. It stays valid because the source itself holds the callback.
    cleUsb->OnEvent = [this, s = cleUsb.get()](TZem_Source&, TZem_SourceEventType ev, std::uint32_t id, std::int32_t i) {
        Protege([&] { CleUsbEvent(*s, ev, id, i); });
    };
    // Taken before the move on the next line, after which cleUsb is null.
    cleUsb_ = cleUsb.get();
    AjouteSource(std::move(cleUsb));
    auto fichier = std::make_unique<TZem_Source1BFile>();
    // Events of the file source are deliberately given a callback that does nothing, so they
    // change neither the status window nor the import.
    fichier->OnEvent = [](TZem_Source&, TZem_SourceEventType, std::uint32_t, std::int32_t) {};
    fichier_ = fichier.get();
    AjouteSource(std::move(fichier));

    watch_.Poll();  // the ports present now are the starting point
    // A key plugged in before the start needs this explicit search, since SuitPorts reacts only to
    // ports that arrive after the first poll.
    ChercheCleRuxFlash();
    CreeSourceRuxFlash();
    CreeIcone();
    if (options_.SuitVeille) {
        MakeChild<TVeilleAlimentation>([this](int e) { Protege([&] { EvenementAlimentation(e); }); }, this);
    }
    if (options_.DemarreTimer) timer1_->start();
}

// Stops the timers and ends any open dialog before the sources go, so no step or pending status
// update runs on a half-destroyed tray.
TfrmSourcesTorva::~TfrmSourcesTorva() {
    timer1_->stop();
    timer2_->stop();
    FermeDialogueOuvert();
    // Cleared first, so anything that runs while the sources are being destroyed finds no source
    // to use. The key's source is added after the others, at the start and after a power event
    // alike, so the loop below reaches it first.
    carte_ = nullptr;
    ruxFlash_ = nullptr;
    cleUsb_ = nullptr;
    fichier_ = nullptr;
    // Newest first, so the download key's thread stops before the others.
    while (!sources_.empty()) sources_.pop_back();
}

// The menu and its actions are made even when no icon can be shown, because the key handlers
// enable and disable the parameters action.
void TfrmSourcesTorva::CreeIcone() {
    menu_ = std::make_unique<QMenu>();
    actParamRuxflash_ = menu_->addAction("Paramètres clé...");
    actParamRuxflash_->setEnabled(false);
    connect(actParamRuxflash_, &QAction::triggered, this, &TfrmSourcesTorva::ParametresCle);
    QAction* quitter = menu_->addAction("Quitter...");
    connect(quitter, &QAction::triggered, this, [this] {
        if (contexte_.Quitter) {
            contexte_.Quitter();
        } else {
            // Queued, so the windows close after the menu action has returned and not from inside
            // it.
            QMetaObject::invokeMethod(qApp, &QApplication::closeAllWindows, Qt::QueuedConnection);
        }
    });
    if (!options_.AfficheIcone || !QSystemTrayIcon::isSystemTrayAvailable()) return;
    icone_ = MakeChild<QSystemTrayIcon>(QApplication::windowIcon(), this);
    // QSystemTrayIcon does not take ownership of its menu, which is why menu_ holds it.
    icone_->setContextMenu(menu_.get());
    icone_->setToolTip("Karvelon");
    icone_->show();
}

// A hash of 0 means no lock: ParametresCle then opens the parameters without asking for a
// password.
void TfrmSourcesTorva::SetVerrouParametres(std::int32_t hash, std::string invite, std::string titre) {
    verrou_.Hash = hash;
    verrou_.Invite = std::move(invite);
    verrou_.Titre = std::move(titre);
}

// Wraps the source callbacks and timer steps, so an error is shown to the user and does not unwind
// through the source or Qt code that made the call. Exceptions not derived from std::exception
// still pass through.
template <class F>
void TfrmSourcesTorva::Protege(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ZemShowException(e);
    }
}

// Asked again at each event, so a change of rights takes effect from the next event on.
bool TfrmSourcesTorva::Autorise() const { return contexte_.AcquisitionAutorisee(); }

// True means go on, and that is also the answer when there is no hook or the hook wants no
// warning. The question is modal, so other events can run before this returns.
bool TfrmSourcesTorva::ConfirmeControleEntreprise() const {
    if (!contexte_.AvertirControleEntreprise || !contexte_.AvertirControleEntreprise()) return true;
    return Oui(kQuestionControleEntreprise);
}

void TfrmSourcesTorva::AjouteSource(std::unique_ptr<TZem_Source> source) { sources_.push_back(std::move(source)); }

// Frees the source at that address, and an address not in the list changes nothing. Callers clear
// their own pointer first, since it would dangle afterwards.
void TfrmSourcesTorva::RetireSource(TZem_Source* source) {
    std::erase_if(sources_, [source](const auto& s) { return s.get() == source; });
}

// Does not look for an existing card source. A caller that may have one must free it first, or
// sources_ would hold two.
void TfrmSourcesTorva::CreeSourceCarte() {
    auto carte = options_.Fabrique.Carte(parametres_.OnlyRuxReader);
    carte->OnEvent = [this, s = carte.get()](TZem_Source&, TZem_SourceEventType ev, std::uint32_t id, std::int32_t i) {
        Protege([&] { CarteEvent(*s, ev, id, i); });
    };
    carte_ = carte.get();
    AjouteSource(std::move(carte));
}

// The namespace is written out because this method hides the free function of the same name. The
// port is left empty when no device qualifies.
void TfrmSourcesTorva::ChercheCleRuxFlash() { portCle_ = acquisition::ChercheCleRuxFlash(options_.Peripheriques.SerialDevices()); }

void TfrmSourcesTorva::CreeSourceRuxFlash() {
    // Safe to repeat: nothing happens without a port or while a key source exists.
    if (portCle_.empty() || ruxFlash_) return;
    // When the factory throws, ruxFlash_ stays null and the user gets one message. The next try
    // comes with the next serial device to arrive or the next waking event.
    try {
        auto cle = options_.Fabrique.CleRuxFlash(portCle_);
        cle->OnEvent = [this, s = cle.get()](TZem_Source&, TZem_SourceEventType ev, std::uint32_t id, std::int32_t i) {
            Protege([&] { RuxFlashEvent(*s, ev, id, i); });
        };
        cle->OnGetValidationUpdateRuxFlash = [this](const std::string& version, bool& allow) {
            ValidationMiseAJour(version, allow);
        };
        cle->SetRepertoireUpdate(options_.RepertoireExe);
        cle->AutorisationExecuteUpdate = contexte_.MiseAJourCleAutorisee && contexte_.MiseAJourCleAutorisee();
        ruxFlash_ = cle.get();
        // Calls posted for a key carry this number and are dropped if it has changed. For example,
        // a choice posted under generation 1 does nothing once the key has been replaced and the
        // number is 2.
        ++generationCle_;
        AjouteSource(std::move(cle));
        AppliqueParametresRuxFlash(options_.Parametres, *ruxFlash_);
    } catch (const std::exception&) {
        ZemMessageDlg(kErreurPortCle, TMsgDlgType::mtError, TMsgDlgButtons{mbOK});
    }
}

// The pointer is cleared before the source is destroyed, so later calls find no key. portCle_ is
// left as it is: SuitPorts clears it itself, and a waking event searches again.
void TfrmSourcesTorva::LibereSourceRuxFlash() {
    TZem_Source1BRuxFlash* cle = ruxFlash_;
    ruxFlash_ = nullptr;
    cleOccupee_ = false;
    // The action is tested because the menu is made last in the constructor, after the first key
    // source.
    if (actParamRuxflash_) actParamRuxflash_->setEnabled(false);
    if (cle) RetireSource(cle);
}

void TfrmSourcesTorva::Timer1Timer() {
    // The handlers open modal dialogs, whose event loop delivers this timer again. The flag makes
    // such a nested call return at once, so no source is stepped from within its own step. Protege
    // catches standard exceptions, which lets the flag be reset below.
    if (dansTimer_) return;
    dansTimer_ = true;
    Protege([this] {
        const std::uint32_t tick = platform::TickCount();
        // A step may free a source (a power event, a key removed): walk a copy of the list.
        std::vector<TZem_Source*> actifs;
        for (const auto& s : sources_) actifs.push_back(s.get());
        for (TZem_Source* s : actifs) {
            // Only the address is compared here, because s may already have been freed by an
            // earlier step. It is used only once it is found in the live list.
            const bool present = std::any_of(sources_.begin(), sources_.end(), [s](const auto& p) { return p.get() == s; });
            if (present && s->TimerActif) s->TimerStep(tick);
        }
        // The key's source can change this permission itself, so a different value is written back
        // to the context. Both hooks must be there.
        if (ruxFlash_ && contexte_.MiseAJourCleAutorisee && contexte_.SetMiseAJourCleAutorisee &&
            contexte_.MiseAJourCleAutorisee() != ruxFlash_->AutorisationExecuteUpdate) {
            contexte_.SetMiseAJourCleAutorisee(ruxFlash_->AutorisationExecuteUpdate);
        }
        SuitPorts();
    });
    dansTimer_ = false;
}

void TfrmSourcesTorva::SuitPorts() {
    const platform::DeviceChanges changes = watch_.Poll();
    // Removals come before arrivals, so a key unplugged and plugged in again between two polls is
    // freed first and then found again.
    for (const platform::SerialDevice& d : changes.serialRemoved) {
        if (!portCle_.empty() && d.port == portCle_) {
            portCle_.clear();
            LibereSourceRuxFlash();
        }
    }
    // An arrival starts a search only when there is no key source. A better-named key that comes
    // later does not replace the one in use.
    if (!changes.serialArrived.empty() && !ruxFlash_) {
        ChercheCleRuxFlash();
        CreeSourceRuxFlash();
    }
}

// Code 4 frees the card and download-key sources, codes 1 and 7 rebuild them, and other codes do
// nothing. The USB-key and file sources stay in place throughout.
void TfrmSourcesTorva::EvenementAlimentation(int evenement) {
    if (evenement == 4) {
        if (carte_) RetireSource(std::exchange(carte_, nullptr));
        LibereSourceRuxFlash();
    } else if (evenement == 1 || evenement == 7) {
        // The sources in place are freed first, so none is ever doubled.
        if (carte_) RetireSource(std::exchange(carte_, nullptr));
        LibereSourceRuxFlash();
        CreeSourceCarte();
        carte_->SetActif(true);
        // The port is looked up again and not reused, since the key may have been moved or removed
        // in the meantime.
        ChercheCleRuxFlash();
        CreeSourceRuxFlash();
    }
}

void TfrmSourcesTorva::MajStatut(std::uint32_t sessionID, TZem_SourceEventType evType, int valeur,
                                 const std::string& texte) {
    if (status_) status_->MajSession(sessionID, evType, valeur, texte);
}

void TfrmSourcesTorva::AjouteStatut(TZem_Source1b& src, std::uint32_t sessionID) {
    if (status_) status_->AjouteSession(sessionID, src.GetNomFichier(sessionID));
}

// A refusal holds for one session only, so it is dropped before the new line appears.
void TfrmSourcesTorva::NouvelleSessionCle(TZem_Source1b& src, std::uint32_t sessionID) {
    refuse_ = false;
    AjouteStatut(src, sessionID);
}

// Ends a line after a delay by sending the disconnection in the source's place. The earlier slot
// has to be disconnected, or each call would add another and the timeout would run them all with
// their old texts.
void TfrmSourcesTorva::FinStatutDiffere(std::uint32_t sessionID, const std::string& texte) {
    sessionFinStatut_ = sessionID;
    timer2_->disconnect();
    connect(timer2_, &QTimer::timeout, this, [this, texte] {
        MajStatut(sessionFinStatut_, dsetDisconnected, 0, texte);
        sessionFinStatut_ = 0;
    });
    timer2_->start();
}

void TfrmSourcesTorva::FermeDialogueOuvert() {
    // The pointer is set only while one of the tray's own dialogs is in exec(). Rejecting it makes
    // that call return as if the user had cancelled.
    if (dialogueOuvert_) dialogueOuvert_->reject();
}

// ---- card source

void TfrmSourcesTorva::CarteEvent(TZem_Source1b& src, TZem_SourceEventType evType, std::uint32_t sessionID,
                                  std::int32_t /*index*/) {
    // Reads item 0 only, unlike the key handlers, which follow the event's index. Most cases only
    // prepare the text, and the update at the end sends it to the line.
    if (!Autorise()) return;
    std::string texte;
    int valeur = 0;
    const int typeCarte = src.GetDataType(sessionID, 0);
    switch (evType) {
    case dsetConnecting:
        AjouteStatut(src, sessionID);
        break;
    case dsetIdentified: {
        const std::string numero = src.GetSessionName(sessionID, 0);
        const std::string detenteur = src.GetIdentifiant(sessionID, 0);
        nomCourant_ = numero;
        if (status_) {
            status_->SetNom(sessionID, numero);
            status_->SetTypeLibelle(sessionID, LibelleTypeSource(typeCarte));
            status_->SetDetenteur(sessionID, detenteur);
        }
        texte = numero + " - " + detenteur;
        std::string liste = ListeFichiersCarte(typeCarte);
        // An emptied request is also how the refusal is remembered: the period and data events
        // test it later. With a driver card and a no, the request is empty, no period is shown and
        // nothing is imported. Other card types are not asked about.
        if (typeCarte == kCarteConducteur && !ConfirmeControleEntreprise()) liste.clear();
        src.SetSessionRequest(sessionID, liste, 0);
        break;
    }
    case dsetPeriodAvailable:
        if (!src.GetItemRequest(sessionID, 0).empty()) {
            texte = TextePeriodeCarte(src.GetPeriodBegin(sessionID, 0), src.GetPeriodEnd(sessionID, 0));
            if (status_) status_->SetPeriode(sessionID, texte);
        }
        break;
    case dsetHashFile:
    case dsetReadFile:
    case dsetSignFile: {
        const TSessionLecture1B* session = src.FindSession(sessionID);
        const char* prefixe = evType == dsetHashFile ? kTexteSignature1
                              : evType == dsetReadFile ? kTexteLecture : kTexteSignature2;
        texte = prefixe + LibelleFichierCarte(session ? session->CurrentEF : -1);
        break;
    }
    case dsetDataAvailable: {
        const bool demande = !src.GetItemRequest(sessionID, 0).empty();
        texte = demande ? std::string(kArchivageReussi) + kRetirerCarte : kRetirerCarte;
        // The result is written before the import runs, so the user sees it while the import
        // works. The update after the switch repeats the same text.
        MajStatut(sessionID, evType, 0, texte);
        // Painted now, without running other events inside the source's own event.
        if (status_) status_->repaint();
        const TByteStream donnees = DonneesSession(src, sessionID, 0);
        // Only the driver card depends on the request, because it is the only type whose request a
        // refusal can empty. A type outside the four is not imported.
        if ((typeCarte == kCarteConducteur && demande) || typeCarte == kCarteAtelier) {
            import_.ImportLectureCarte("", donnees, 0, "CC");
        } else if (typeCarte == kCarteControleur) {
            import_.LectureCarteControleur(donnees);
        } else if (typeCarte == kCarteEntreprise) {
            import_.ImportLectureCarteEntreprise(donnees, "EC");
        }
        break;
    }
    case dsetDisconnecting:
        // An asterisk tells the status line to keep the text it has.
        texte = "*";
        break;
    case dsetCustom:
        // Fills both the text and the value; a negative value sets the length of the progress bar.
        src.GetSessionError(sessionID, texte, valeur);
        break;
    default:
        break;
    }
    MajStatut(sessionID, evType, valeur, texte);
}

// ---- download key

void TfrmSourcesTorva::RuxFlashEvent(TZem_Source1b& src, TZem_SourceEventType evType, std::uint32_t sessionID,
                                     std::int32_t index) {
    if (!Autorise()) return;
    std::string texte;
    int valeur = 0;
    switch (evType) {
    case dsetConnecting:
        NouvelleSessionCle(src, sessionID);
        break;
    case dsetConnected: {
        // Both outcomes are posted with a zero delay, so the cancelling or the modal choice runs
        // after the source's own event has returned. By then the key may be gone or replaced,
        // hence the captured generation.
        const std::uint32_t generation = generationCle_;
        if (!ConfirmeControleEntreprise()) {
            refuse_ = true;
            QTimer::singleShot(0, this, [this, generation] {
                if (ruxFlash_ && generation == generationCle_) ruxFlash_->AnnuleLecture();
            });
        } else {
            cleOccupee_ = true;
            if (actParamRuxflash_) actParamRuxflash_->setEnabled(true);
            QTimer::singleShot(0, this, [this, generation, sessionID] {
                if (ruxFlash_ && generation == generationCle_) Protege([&] { ChoixInsertions(sessionID); });
            });
        }
        break;
    }
    case dsetIdentified: {
        // Returns without a status update, so the line keeps its text and the item gets no
        // request.
        if (refuse_) return;
        identifiantCourant_ = src.GetSessionName(sessionID, index);
        const int type = src.GetDataType(sessionID, 0);
        // Decided here and used when the data arrives, so dsetIdentified must come first. Types
        // other than these two are not imported.
        transfert_ = type == kTypeRuxFlash || type == kTypeRuxFlashCarte;
        src.SetSessionRequest(sessionID, "XX", index);
        if (status_) {
            status_->SetNom(sessionID, identifiantCourant_);
            status_->SetTypeLibelle(sessionID, LibelleTypeSource(type));
            const bool vu = type == kTypeRuxFlash;
            // A vehicle unit shows its holder and period, while a card shows its own number in the
            // holder's place.
            status_->SetDetenteur(sessionID, vu ? src.GetIdentifiant(sessionID, index) : identifiantCourant_);
            if (vu) status_->SetPeriode(sessionID, TextePeriodeCle(src.GetPeriodBegin(sessionID, 0), src.GetPeriodEnd(sessionID, 0)));
        }
        texte = identifiantCourant_;
        break;
    }
    case dsetDataAvailable:
        if (refuse_) {
            texte = kRetirerCle;
            break;
        }
        if (transfert_) {
            const TByteStream donnees = DonneesSession(src, sessionID, index);
            if (src.GetDataType(sessionID, 0) == kTypeRuxFlash) {
                import_.ImportLectureVU("", donnees, "TT");
            } else {
                import_.ImportLectureCarte("", donnees, src.GetDownloadDate(sessionID, 0), "CC");
            }
        }
        texte = std::string(kArchivageReussi) + kRetirerCle;
        break;
    case dsetDisconnecting:
        texte = kRetirerCle;
        break;
    // Also closes the choice if the key was pulled out while it was open.
    case dsetDisconnected:
        refuse_ = false;
        cleOccupee_ = false;
        if (actParamRuxflash_) actParamRuxflash_->setEnabled(false);
        FermeDialogueOuvert();
        break;
    case dsetError:
        refuse_ = false;
        break;
    case dsetCustom:
        src.GetSessionError(sessionID, texte, valeur);
        // Codes such as "%1" become readable text, and other text passes unchanged.
        texte = TexteProgressionCle(texte);
        break;
    default:
        break;
    }
    MajStatut(sessionID, evType, valeur, texte);
}

// Runs from a posted call, lets the user choose what to read, then passes the request to the key.
// Any result but mrOk cancels the reading.
void TfrmSourcesTorva::ChoixInsertions(std::uint32_t sessionID) {
    if (!ruxFlash_) return;
    TZem_Source1BRuxFlash& cle = *ruxFlash_;
    TRuxFlashCleSource face(cle);
    bool avecDump = false;
    int resultat = mrCancel;
    if (options_.Dialogues.ChoixInsertions) {
        resultat = options_.Dialogues.ChoixInsertions(face, verrou_, avecDump);
    } else {
        TFicheChoixFatRuxFlash choix(face, QString(), verrou_, HashMotDePasse,
                                     options_.Dialogues.Cle.OuvreParametres ? options_.Dialogues.Cle
                                                                            : DialoguesCleParDefaut());
        // Set around exec() only, so a disconnection or the destructor can reject the dialog and
        // no pointer to this local object is left behind.
        dialogueOuvert_ = &choix;
        const bool accepte = choix.exec() == QDialog::Accepted && choix.Resultat() != mrCancel;
        dialogueOuvert_ = nullptr;
        resultat = accepte ? choix.Valide(avecDump) : mrCancel;
    }
    if (ruxFlash_ != &cle) return;  // the key went while the choice was open
    if (resultat != mrOk) {
        cle.AnnuleLecture();
        return;
    }
    if (avecDump) {
        const std::string fichier = options_.Dialogues.FichierDump
                                        ? options_.Dialogues.FichierDump()
                                        : QFileDialog::getSaveFileName(nullptr).toStdString();
        // An empty name means that the file dialog was cancelled: no dump is written, but the
        // reading goes on.
        if (!fichier.empty()) cle.SetDebugFileName(fichier);
    }
    // The minus sign marks the total: 14 selected blocks are sent as -14 and give the progress bar
    // a maximum of 14.
    MajStatut(sessionID, dsetCustom, -cle.TotalBlocsSelectionnes(), "*");
    cle.SetSessionRequest(sessionID, "XXX", 0);
}

void TfrmSourcesTorva::ParametresCle() {
    if (!cleOccupee_ || !ruxFlash_) return;
    const TDialoguesCle dialogues = options_.Dialogues.Cle.OuvreParametres ? options_.Dialogues.Cle : DialoguesCleParDefaut();
    // A QPointer turns null if the dialog is destroyed while the password box is open, which makes
    // showing it again harmless.
    QPointer<QDialog> choix = dialogueOuvert_;
    if (choix) choix->hide();
    const auto reaffiche = [&choix] {
        if (choix) choix->show();
    };
    if (verrou_.Hash) {
        QString saisie;
        // With no input hook a locked key stays locked, just as when the entry is cancelled.
        const bool saisi = dialogues.SaisieMasquee &&
                           dialogues.SaisieMasquee(ToQString(verrou_.Titre), ToQString(verrou_.Invite), saisie);
        if (!saisi || !MotDePasseAccepte(verrou_, saisie.toStdString(), HashMotDePasse)) {
            reaffiche();
            return;
        }
    }
    reaffiche();
    // Tested a second time because the key can be removed during the modal password box.
    if (!ruxFlash_) return;
    TRuxFlashCleSource face(*ruxFlash_);
    if (dialogues.OuvreParametres) dialogues.OuvreParametres(face, QString());
}

void TfrmSourcesTorva::ValidationMiseAJour(const std::string& version, bool& allow) {
    // Written for yes and no alike, so the value passed in does not matter.
    allow = Oui(QuestionMiseAJour(version));
}

// ---- USB keys

void TfrmSourcesTorva::CleUsbEvent(TZem_Source1b& src, TZem_SourceEventType evType, std::uint32_t sessionID,
                                   std::int32_t index) {
    // Works on the item given by index, since one USB key can bring several files in one session.
    // The file list opens inside the event here and is not posted, as the download key's choice
    // is.
    if (!Autorise()) return;
    std::string texte;
    switch (evType) {
    case dsetConnecting:
        NouvelleSessionCle(src, sessionID);
        break;
    case dsetConnected: {
        if (!ConfirmeControleEntreprise()) {
            refuse_ = true;
            break;
        }
        int resultat = mrCancel;
        if (options_.Dialogues.ListeFichiersCle) {
            resultat = options_.Dialogues.ListeFichiersCle(src, sessionID);
        } else if (TSessionLecture1B* session = src.FindSession(sessionID)) {
            TFicFatDownloadKey liste(*session);
            dialogueOuvert_ = &liste;
            const bool accepte = liste.exec() == QDialog::Accepted;
            dialogueOuvert_ = nullptr;
            // The session may have vanished while the list was open. The list holds a reference to
            // it, so it is applied only if the same session is still found at the same address.
            if (TSessionLecture1B* encore = src.FindSession(sessionID)) {
                if (encore == session) liste.Applique(accepte);
            }
            resultat = accepte ? mrOk : mrCancel;
        }
        if (resultat != mrOk) {
            // The line changes at once and is ended later by the timer. The return skips the
            // common update at the end, which would write an empty text over it.
            MajStatut(sessionID, dsetDisconnecting, 0, kRetirerClef);
            FinStatutDiffere(sessionID, kRetirerClef);
            return;
        }
        break;
    }
    case dsetIdentified:
        identifiantCourant_ = nomCourant_ = src.GetSessionName(sessionID, index);
        if (status_) status_->SetNom(sessionID, nomCourant_);
        // After a refusal the request stays empty, and that is what the data event checks first.
        if (!refuse_) src.SetSessionRequest(sessionID, "XX", index);
        texte = nomCourant_;
        break;
    case dsetDataAvailable:
        if (src.GetItemRequest(sessionID, index).empty()) {
            texte = std::string(kAucunServeur) + kRetirerClef;
        } else if (refuse_) {
            texte = kRetirerClef;
        } else {
            const std::string nom = src.GetSessionName(sessionID, index);
            const TByteStream donnees = DonneesSession(src, sessionID, index);
            // The length of the name picks the import: 16 characters, as in a card number, go to
            // the card import with the download date, while 17 go to the vehicle import.
            if (nom.size() <= 16) {
                import_.ImportLectureCarte("", donnees, src.GetDownloadDate(sessionID, index), "CC");
            } else {
                import_.ImportLectureVU("", donnees, "TT");
            }
            texte = std::string(kArchivageReussi) + kRetirerClef;
        }
        break;
    case dsetDisconnecting:
        // The items may have set other texts one by one. This is the closing text for the whole
        // key and depends only on the refusal.
        texte = refuse_ ? std::string(kRetirerClef) : std::string(kArchivageReussi) + kRetirerClef;
        break;
    case dsetDisconnected:
        refuse_ = false;
        FermeDialogueOuvert();
        break;
    case dsetError:
        refuse_ = false;
        break;
    default:
        break;
    }
    MajStatut(sessionID, evType, 0, texte);
}

}  // namespace karvelon::acquisition
