#pragma once
// The controls that the mobile application keeps on a handheld device: one folder per control,
// named by its date (yymmddhhnn), under "\Controle\" of the application's install folder, holding
// the control's description "CONTROLE.XML" and its tachograph files.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "acquisition/sources/uZemSources.h"
#include "platform/RemoteDevice.h"
#include "tacho/model/zemDates.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon::acquisition {

constexpr const char* kPdaDescriptionFile = "CONTROLE.XML";
constexpr const char* kPdaDescriptionElement = "TConteneurParametresTORVA";
constexpr const char* kPdaControlFolder = "\\Controle\\";
// Registry keys of the mobile application, tried after the one the settings name.
constexpr const char* kPdaApplicationKeys[] = {"Software\\Apps\\ZEM-Merovant Rux-Swiss Light",
                                               "Software\\Apps\\ZEM-Merovant TORVA Mobile"};
constexpr const char* kPdaConnectError = "Impossible de se connecter à un PDA ou un SmartPhone";
// Heads the list of the device's files that a connection did not read (its limits passed).
constexpr const char* kPdaFichiersNonLus =
    "Fichiers du PDA non lus (au plus 1000 contrôles, une description de 64 Kio, un fichier de 64 Mio, et 1000 "
    "fichiers ou 256 Mio par connexion) :";

// What one connection reads of a device at most: the controls are listed and their descriptions
// read at the connection, a control's files only when it is imported. A read past a limit is
// refused and the entry named.
struct TLimitesLecturePDA {
    int Controles = 1000;                                 // control folders listed
    std::uint64_t OctetsDescription = 64u * 1024u;        // one "CONTROLE.XML"
    std::uint64_t OctetsFichier = 64u * 1024u * 1024u;    // one tachograph file
    int Fichiers = 1000;                                  // tachograph files read in one connection
    std::uint64_t Octets = 256u * 1024u * 1024u;          // their bytes together
};

// The reads of one connection against its limits, and the entries refused.
class TLecturePDA {
public:
    // Starts a new connection: nothing read, nothing refused.
    void Recommence();
    // Whether a tachograph file of that size may still be read in this connection; when it may,
    // it is counted. Otherwise the entry is refused.
    bool AccepteFichier(const std::string& entree, std::uint64_t taille);
    // Names an entry not read.
    void Refuse(const std::string& entree);
    const std::vector<std::string>& Refuses() const { return refuses_; }
    // The message naming the entries refused; empty when none was.
    std::string MessageRefuses() const;

    TLimitesLecturePDA Limites;

private:
    int fichiers_ = 0;
    std::uint64_t octets_ = 0;
    std::vector<std::string> refuses_;
};

// The settings store's key and value naming the folder that stands for the device (a mount point
// or a mirror of the device's storage).
constexpr const char* kPdaSettingsKey = "Software\\ZEM\\PYX\\Param";
constexpr const char* kPdaDeviceRootValue = "PdaDeviceRoot";
// The device folder from the user's settings, else the machine's; empty (no device) when unset.
std::filesystem::path ReadPdaDeviceRoot();

// Whether a folder name is a control's: ten digits giving an existing date and time.
bool IsControlFolderName(const std::string& name);

// A list that owns its items.
template <class T>
class TPdaOwningList {
public:
    int GetCount() const { return static_cast<int>(items_.size()); }
    // EListError when index is out of the list.
    T& GetItem(int index) {
        CheckListIndex(index, GetCount());
        return *items_[static_cast<std::size_t>(index)];
    }
    const T& GetItem(int index) const { return const_cast<TPdaOwningList&>(*this).GetItem(index); }
    T& Add(std::unique_ptr<T> item) { return *items_.emplace_back(std::move(item)); }
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<T>> items_;
};

// One tachograph file of a control: its name and size as listed at the connection; its content
// only once read (TControlePDA::LitFichier), until the reader releases it.
class TArchivePDA {
public:
    TArchivePDA(std::string fileName, TByteStream content)
        : Content(std::move(content)), FileName(std::move(fileName)), Taille(Content.size()) {}
    TArchivePDA(std::string fileName, std::uint64_t taille) : FileName(std::move(fileName)), Taille(taille) {}

    TByteStream Content;
    std::string FileName;  // upper case
    std::uint64_t Taille = 0;
    std::string NomSurPDA;  // as the device lists it
};

using TArchivePDAList = TPdaOwningList<TArchivePDA>;

class TControlePDA {
public:
    // device: where the control lies (a link; none for a control that is only described).
    // lecture: the reads of the connection it was listed in (a link; a control made alone counts
    // its own reads).
    TControlePDA(std::string folderName, const platform::RemoteDevice* device, TLecturePDA* lecture = nullptr);
    ~TControlePDA();
    TControlePDA(const TControlePDA&) = delete;
    TControlePDA& operator=(const TControlePDA&) = delete;

    const std::string& FolderName() const { return folderName_; }

    // The date and time the folder name writes; 0 when it writes none.
    TDateTime GetDateControle() const;
    // The checked period; 0 without a description or without the value.
    TDateTime GetPeriodeDebut() const;
    TDateTime GetPeriodeFin() const;
    // "UE" when the description names none.
    std::string GetReglementation() const;
    bool GetDejaLu() const;
    // Marks the description read or not (nothing without a description).
    void SetDejaLu(bool on);

    // Takes a description document; false, and no description, when it isn't well-formed XML.
    bool LoadDescription(std::string_view xml);
    bool HasDescription() const { return description_ != nullptr; }
    // The description as it is written back, in its own encoding; empty without one, and when
    // no form of it reads back with the same attributes.
    std::string DescriptionText() const;

    // The operations below take the controls' folder on the device (the list's InstallPath);
    // they do nothing (false) without a device.
    // Lists the files of the control's folder: "CONTROLE.XML" is read and becomes the
    // description, every other file one of Files with its name and size, unread. A description
    // that can't be read, or is over its limit, is left out.
    void LitDossier(const std::string& path);
    // Reads the content of one of Files within the connection's limits; false (no content) when
    // it is refused or can't be read. The caller releases the content once used.
    bool LitFichier(const std::string& path, TArchivePDA& fichier);
    // Writes the description back to the control's "CONTROLE.XML" (created or replaced); false,
    // and nothing written, when its text would not read back (DescriptionText empty).
    bool SaveXmlToPDA(const std::string& path) const;
    // Deletes the files of the control's folder, then the folder; true when the folder is gone.
    bool DeleteFromPDA(const std::string& path) const;

    TArchivePDAList Files;
    bool Selected = false;
    bool DeleteAfterImport = false;

private:
    struct Description;
    // The attribute's text on the description's element; nothing when it is absent.
    std::optional<std::string> Attribute(const char* name) const;
    TDateTime Periode(const char* name) const;
    std::optional<std::string> FolderOnDevice(const std::string& path) const;
    std::string Serialise(unsigned flags) const;
    // Whether the text loads as a description with the same attributes.
    bool ReadsBack(const std::string& text) const;

    std::string Entree(const std::string& fileName) const { return folderName_ + "\\" + fileName; }

    std::unique_ptr<Description> description_;
    std::string folderName_;
    const platform::RemoteDevice* device_;
    TLecturePDA propre_;  // the reads of a control made alone
    TLecturePDA* lecture_;
};

class TControlePDAList : public TPdaOwningList<TControlePDA> {
public:
    // deviceRoot: the folder that stands for the device.
    explicit TControlePDAList(std::filesystem::path deviceRoot);

    const platform::RemoteDevice& Device() const { return device_; }

    // Finds the application on the device: InstallPath := its install folder. False when the
    // device is absent or none of the application's registry keys is there.
    bool FindInstallDir();
    // Whether a device with the application answers (InstallPath is left as it is).
    bool EstConnecte();
    // Lists the controls of the device into the list (at most Lecture.Limites.Controles, the
    // others refused), each with its description and its files' names and sizes; false (list
    // unchanged) when the device does not answer. InstallPath becomes the controls' folder. A new
    // connection starts Lecture again.
    bool Connect();
    // Closes the link to the device.
    void FermeRapi();

    std::string InstallPath;
    // The registry key that the settings name for the application; tried first unless empty.
    std::string ApplicationKey;
    // The reads of the current connection.
    TLecturePDA Lecture;

private:
    std::optional<std::string> LocateInstallDir() const;

    platform::RemoteDevice device_;
};

}  // namespace karvelon::acquisition
