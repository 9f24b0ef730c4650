#pragma once
// The source tray: owns every acquisition source of the main program (card readers, USB keys,
// the file source and, while one is plugged in, the download key), drives their timers, follows
// the serial ports and power events, answers the sources' events, shows each session in the
// status window and hands complete data streams to the main window's import routines.
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/serial/gui/uFicFatRuxFlash.h"
#include "acquisition/sources/gui/ImportLectures.h"
#include "acquisition/sources/gui/tray/SourcesTorva.h"
#include "acquisition/sources/uZemSource1B.h"
#include "platform/DeviceList.h"
#include "platform/IniFile.h"

class QAction;
class QDialog;
class QMenu;
class QSystemTrayIcon;
class QTimer;

namespace karvelon::acquisition {

class TFichStatus;
class TZem_Source1BFile;
class TZem_Source1BRuxFlash;
class TZem_Source1BUsbKey;

// The main window's import routines, as the tray hands readings to them ("CC", "TT", "EC").
class IImportSourcesTorva : public IImportLectures {
public:
    virtual void ImportLectureCarteEntreprise(const TByteStream& donnees, const std::string& code) = 0;
    // A control card's data: analysed and its activities shown, never imported.
    virtual void LectureCarteControleur(const TByteStream& donnees) = 0;
};

// What the tray asks of the shell; unset members take the defaults said.
struct TContexteSourcesTorva {
    // Whether source events are handled: outside the rights-controlled mode, or with the
    // acquisition right. Default: the shell's country settings and user rights.
    std::function<bool()> AcquisitionAutorisee;
    // Whether a driver card or key is to be confirmed as a company control: the country
    // setting for the warning is on and the session's place type is below 2. Default: never.
    std::function<bool()> AvertirControleEntreprise;
    // The workstation's permission to update the download key on insertion. Default: off,
    // and not kept.
    std::function<bool()> MiseAJourCleAutorisee;
    std::function<void(bool)> SetMiseAJourCleAutorisee;
    // "Quitter...": the main window is asked to close. Default: every window closes.
    std::function<void()> Quitter;
};

// The sources the tray creates; tests put their own in place. Unset members make the real ones.
struct TFabriqueSources {
    // The card source (a TZem_Source1BCard watching the PC/SC readers).
    std::function<std::unique_ptr<TZem_Source1b>(bool onlyRuxReader)> Carte;
    // The USB-key source (over the system's removable volumes).
    std::function<std::unique_ptr<TZem_Source1BUsbKey>()> CleUsb;
    // The download-key source on a serial port; may raise when the port fails.
    std::function<std::unique_ptr<TZem_Source1BRuxFlash>(const std::string& port)> CleRuxFlash;
};

// The dialogs the tray opens, injectable so that no test waits in one. Messages and questions
// go through ZemMessageDlg.
struct TDialoguesSourcesTorva {
    // The USB key's file list for the session, modal; its result (mrOk or mrCancel).
    std::function<int(TZem_Source1b& source, std::uint32_t sessionID)> ListeFichiersCle;
    // The download key's insertion choice, modal; mrOk with the dump flag, or mrCancel.
    std::function<int(IRuxFlashCle& cle, const TVerrouAcces& verrou, bool& avecDump)> ChoixInsertions;
    // The file of the key's memory dump; empty when cancelled.
    std::function<std::string()> FichierDump;
    // The masked entry and the parameter dialog of the key's action.
    TDialoguesCle Cle;
};

struct TOptionsSourcesTorva {
    platform::IniFile Parametres;     // the settings file (its [DOWNLOADKEY], [PARAM], ... keys)
    std::string RepertoireExe;        // the executable's folder: the key's firmware files
    platform::DeviceList Peripheriques = platform::DeviceList();  // where serial ports are listed
    TFabriqueSources Fabrique;
    TDialoguesSourcesTorva Dialogues;
    bool DemarreTimer = true;   // off: tests call Timer1Timer themselves
    bool AfficheIcone = true;   // the notification-area icon, when the platform has one
    bool SuitVeille = true;     // the machine's sleep and wake-up as power events
};

class TfrmSourcesTorva : public QObject {
    Q_OBJECT
public:
    static constexpr int kPeriodeTimer1Ms = 500;
    static constexpr int kDelaiFinStatutMs = 3000;

    // Reads the settings, creates the sources and the download key's source when a key is
    // plugged in, starts the timer. status: the status window (not owned; may be set later).
    TfrmSourcesTorva(IImportSourcesTorva& import, TContexteSourcesTorva contexte = {},
                     TOptionsSourcesTorva options = {}, TFichStatus* status = nullptr,
                     QObject* parent = nullptr);
    // Stops the timer and frees the sources.
    ~TfrmSourcesTorva() override;

    void SetFichStatus(TFichStatus* status) { status_ = status; }
    // The access lock of the key's parameters (the main window sets it when the lock is on).
    void SetVerrouParametres(std::int32_t hash, std::string invite, std::string titre);

    // The sources (the card and download-key sources may be absent).
    TZem_Source1b* SourceCarte() const { return carte_; }
    TZem_Source1BUsbKey* SourceCleUsb() const { return cleUsb_; }
    TZem_Source1BFile* SourceFichier() const { return fichier_; }
    TZem_Source1BRuxFlash* SourceRuxFlash() const { return ruxFlash_; }
    const std::vector<std::unique_ptr<TZem_Source>>& Sources() const { return sources_; }
    const TParametresSourcesTorva& Parametres() const { return parametres_; }
    // The download key's port ("/dev/ttyUSB0"); empty when no key is known.
    const std::string& PortCleRuxFlash() const { return portCle_; }

    // Sets the key's port from the serial ports listed now, or clears it.
    void ChercheCleRuxFlash();
    // Creates the download key's source when a port is known and none exists.
    void CreeSourceRuxFlash();
    // One tick of the timer: the sources' steps, the key's update permission, then the serial
    // ports that arrived or went. A tick inside another does nothing.
    void Timer1Timer();
    // A power event: 4 suspend frees the card and key sources; 1 and 7 make them anew.
    void EvenementAlimentation(int evenement);

    // The sources' events.
    void CarteEvent(TZem_Source1b& src, TZem_SourceEventType evType, std::uint32_t sessionID,
                    std::int32_t index);
    void RuxFlashEvent(TZem_Source1b& src, TZem_SourceEventType evType, std::uint32_t sessionID,
                       std::int32_t index);
    void CleUsbEvent(TZem_Source1b& src, TZem_SourceEventType evType, std::uint32_t sessionID,
                     std::int32_t index);

    // The deferred insertion choice of the download key (posted at dsetConnected).
    void ChoixInsertions(std::uint32_t sessionID);
    // "Paramètres clé...": enabled only while a key session is between its list and its end.
    void ParametresCle();
    bool ParametresCleActif() const { return cleOccupee_; }
    bool Refuse() const { return refuse_; }
    // The key's firmware question.
    void ValidationMiseAJour(const std::string& version, bool& allow);

    QSystemTrayIcon* Icone() const { return icone_; }
    QAction* ActionParametresCle() const { return actParamRuxflash_; }
    QTimer* Timer1() const { return timer1_; }

private:
    bool Autorise() const;
    bool ConfirmeControleEntreprise() const;
    void AjouteSource(std::unique_ptr<TZem_Source> source);
    void RetireSource(TZem_Source* source);
    void CreeSourceCarte();
    void LibereSourceRuxFlash();
    void SuitPorts();
    void MajStatut(std::uint32_t sessionID, TZem_SourceEventType evType, int valeur,
                   const std::string& texte);
    void AjouteStatut(TZem_Source1b& src, std::uint32_t sessionID);
    // A key's session starts: not refused (yet), its status line added.
    void NouvelleSessionCle(TZem_Source1b& src, std::uint32_t sessionID);
    void FinStatutDiffere(std::uint32_t sessionID, const std::string& texte);
    void FermeDialogueOuvert();
    // Runs a handler, showing what it raises instead of letting it reach the source's thread.
    template <class F>
    void Protege(F&& f);
    void CreeIcone();

    IImportSourcesTorva& import_;
    TContexteSourcesTorva contexte_;
    TOptionsSourcesTorva options_;
    TFichStatus* status_;
    TParametresSourcesTorva parametres_;
    platform::DeviceWatch watch_;

    std::vector<std::unique_ptr<TZem_Source>> sources_;
    TZem_Source1b* carte_ = nullptr;
    TZem_Source1BRuxFlash* ruxFlash_ = nullptr;
    TZem_Source1BUsbKey* cleUsb_ = nullptr;
    TZem_Source1BFile* fichier_ = nullptr;
    std::uint32_t generationCle_ = 0;  // counts the key's sources, so a posted choice finds its own

    bool refuse_ = false;
    bool cleOccupee_ = false;
    bool transfert_ = false;
    bool dansTimer_ = false;
    std::uint32_t sessionFinStatut_ = 0;
    TVerrouAcces verrou_;
    std::string portCle_;
    std::string identifiantCourant_;
    std::string nomCourant_;
    QPointer<QDialog> dialogueOuvert_;  // the file list or insertion choice shown now

    QTimer* timer1_;
    QTimer* timer2_;
    QSystemTrayIcon* icone_ = nullptr;
    std::unique_ptr<QMenu> menu_;
    QAction* actParamRuxflash_ = nullptr;
};

}  // namespace karvelon::acquisition
