/*
 * Lists, reads, marks and deletes the controls stored on a handheld device, within limits on what
 * one connection reads. Connect finds the application through the device's registry, adds an item
 * for each control folder it accepts and has LitDossier load its description and list its files;
 * contents are read later, one by one, by LitFichier. Items link to the list's device and to its
 * read counter, so they must not outlive the list. The operations on one control take the
 * InstallPath that Connect has extended to the controls' folder.
 */
#include "acquisition/pda/uControlePDA.h"

#include <charconv>
#include <cstring>
#include <pugixml.hpp>

#include "platform/FileNames.h"
#include "platform/SettingsStore.h"
#include "tacho/model/zemDebugOutput.h"

namespace karvelon::acquisition {

namespace {

constexpr int kControlFolderLength = 10;

std::string UpperAscii(std::string text) {
    // Changes ASCII letters alone, whatever the locale; the bytes of accented letters stay as they
    // are.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The two-digit number at pos of a name already known to be digits.
int TwoDigits(const std::string& name, std::size_t pos) { return (name[pos] - '0') * 10 + (name[pos + 1] - '0'); }

// The name must be ten digits forming a real date and time in the years 2000 to 2099. "2403151045"
// gives 15 March 2024, 10:45; "2413151045" gives nothing, as there is no month 13. The digits are
// checked first because TwoDigits does no checking.
std::optional<TDateTime> ControlDate(const std::string& name) {
    if (name.size() != kControlFolderLength) return std::nullopt;
    for (const char c : name)
        if (c < '0' || c > '9') return std::nullopt;
    const int year = 2000 + TwoDigits(name, 0), month = TwoDigits(name, 2), day = TwoDigits(name, 4);
    const int hour = TwoDigits(name, 6), minute = TwoDigits(name, 8);
    if (!IsValidDate(year, month, day) || hour > 23 || minute > 59) return std::nullopt;
    return EncodeDateTime(year, month, day, hour, minute);
}

std::optional<std::string> StoredDeviceRoot(platform::SettingsScope scope) {
    platform::SettingsStore store(scope);
    if (!store.OpenKey(kPdaSettingsKey, false)) return std::nullopt;
    return store.ReadString(kPdaDeviceRootValue);
}

bool IsFolder(const platform::RemoteFindData& entry) {
    return (entry.Attributes & platform::kRemoteAttrDirectory) != 0;
}

}  // namespace

std::filesystem::path ReadPdaDeviceRoot() {
    for (const auto scope : {platform::SettingsScope::User, platform::SettingsScope::Machine}) {
        // The try lies inside the loop, so a failure on the user's settings is traced and the
        // machine's are still consulted. An empty stored value counts as unset.
        try {
            if (auto root = StoredDeviceRoot(scope); root && !root->empty()) return *root;
        } catch (const std::exception& error) {
            ZemDebugOutput(std::string("PDA : ") + error.what());
        }
    }
    return {};
}

bool IsControlFolderName(const std::string& name) { return ControlDate(name).has_value(); }

// ---- TLecturePDA ----

void TLecturePDA::Recommence() {
    fichiers_ = 0;
    octets_ = 0;
    refuses_.clear();
}

bool TLecturePDA::AccepteFichier(const std::string& entree, std::uint64_t taille) {
    // The size is compared with what remains, because octets_ + taille could overflow. The
    // subtraction does not wrap as long as Octets is not lowered during a connection. With the
    // default 256 MiB and 200 MiB already counted, a file of 60 MiB is refused, while a later one
    // of 50 MiB still fits.
    if (taille > Limites.OctetsFichier || fichiers_ >= Limites.Fichiers || taille > Limites.Octets - octets_) {
        Refuse(entree);
        return false;
    }
    // Counted on acceptance, before the read; a read that then fails gives nothing back.
    ++fichiers_;
    octets_ += taille;
    return true;
}

void TLecturePDA::Refuse(const std::string& entree) { refuses_.push_back(entree); }

std::string TLecturePDA::MessageRefuses() const {
    if (refuses_.empty()) return {};
    std::string message = kPdaFichiersNonLus;
    for (const std::string& entree : refuses_) message += "\r\n" + entree;
    return message;
}

// ---- TControlePDA ----

struct TControlePDA::Description {
    pugi::xml_document document;
    // The encoding the bytes were read in, kept so that the text is written back in the same one.
    pugi::xml_encoding encoding = pugi::encoding_utf8;

    // The element's attributes, names and values in order; none without the element.
    std::vector<std::pair<std::string, std::string>> Attributes() const {
        std::vector<std::pair<std::string, std::string>> attributes;
        for (const pugi::xml_attribute& attribute : Element().attributes())
            attributes.emplace_back(attribute.name(), attribute.value());
        return attributes;
    }

    // Takes the document's root when it bears the name, otherwise the first such element at any
    // depth. Without one the node is null, which pugixml treats as having no attributes.
    pugi::xml_node Element() const {
        const pugi::xml_node root = document.document_element();
        if (std::strcmp(root.name(), kPdaDescriptionElement) == 0) return root;
        return document.find_node([](const pugi::xml_node& node) {
            return node.type() == pugi::node_element && std::strcmp(node.name(), kPdaDescriptionElement) == 0;
        });
    }
};

// A control made alone points to its own propre_; a copied pointer would still lead to the first
// object's counter, which is one reason why copying is ruled out.
TControlePDA::TControlePDA(std::string folderName, const platform::RemoteDevice* device, TLecturePDA* lecture)
    : folderName_(std::move(folderName)), device_(device), lecture_(lecture != nullptr ? lecture : &propre_) {}

// Defined here because the unique_ptr needs the complete Description to delete it.
TControlePDA::~TControlePDA() = default;

TDateTime TControlePDA::GetDateControle() const { return ControlDate(folderName_).value_or(0.0); }

// An absent attribute gives nothing, one present without text gives an empty string.
std::optional<std::string> TControlePDA::Attribute(const char* name) const {
    if (!description_) return std::nullopt;
    const pugi::xml_attribute attribute = description_->Element().attribute(name);
    if (!attribute) return std::nullopt;
    return std::string(attribute.value());
}

// The attribute holds whole minutes counted from 1 January 2000, and a date counts in days of 1440
// minutes. "2160" is 1.5 days, so 2 January 2000 at 12:00.
TDateTime TControlePDA::Periode(const char* name) const {
    const auto text = Attribute(name);
    if (!text) return 0.0;
    long long minutes = 0;
    const char* first = text->data();
    const char* last = first + text->size();
    // The number must fill the whole text: "120 " and "12a" are refused rather than cut short. A
    // value too large for long long comes back as an error.
    const auto [end, error] = std::from_chars(first, last, minutes);
    // Minutes beyond a few thousand years are no period.
    if (error != std::errc() || end != last || minutes > 2'000'000'000LL || minutes < -2'000'000'000LL)
        return 0.0;
    return EncodeDate(2000, 1, 1) + static_cast<double>(minutes) / 1440.0;
}

TDateTime TControlePDA::GetPeriodeDebut() const { return Periode("PeriodeStart"); }

TDateTime TControlePDA::GetPeriodeFin() const { return Periode("PeriodeEnd"); }

std::string TControlePDA::GetReglementation() const { return Attribute("Reglementation").value_or("UE"); }

// Exactly "True" counts; "true", "1" or an absent attribute means not read.
bool TControlePDA::GetDejaLu() const { return Attribute("DejaLu") == "True"; }

// Changes the description in memory only; SaveXmlToPDA puts it on the device.
void TControlePDA::SetDejaLu(bool on) {
    if (!description_) return;
    pugi::xml_node element = description_->Element();
    if (!element) return;
    pugi::xml_attribute attribute = element.attribute("DejaLu");
    if (!attribute) attribute = element.append_attribute("DejaLu");
    attribute.set_value(on ? "True" : "False");
}

bool TControlePDA::LoadDescription(std::string_view xml) {
    auto description = std::make_unique<Description>();
    // parse_declaration keeps the XML declaration in the document, which parse_default alone would
    // drop, so that it is written back too.
    const pugi::xml_parse_result parsed = description->document.load_buffer(
        xml.data(), xml.size(), pugi::parse_default | pugi::parse_declaration, pugi::encoding_auto);
    if (!parsed) {
        // The earlier description goes as well, so that it can't pass for the one that failed to
        // load.
        description_.reset();
        return false;
    }
    description->encoding = parsed.encoding;
    description_ = std::move(description);
    return true;
}

// Needs a description: callers check description_ first.
std::string TControlePDA::Serialise(unsigned flags) const {
    struct Writer : pugi::xml_writer {
        std::string text;
        void write(const void* data, std::size_t size) override {
            // pugixml may deliver the text in several pieces, hence the append.
            text.append(static_cast<const char*>(data), size);
        }
    } writer;
    description_->document.save(writer, "", flags, description_->encoding);
    return writer.text;
}

// Compares the names, values and order of the attributes on the description's element; the rest of
// the document is not compared. The second control has no device, as it only parses.
bool TControlePDA::ReadsBack(const std::string& text) const {
    TControlePDA reread(folderName_, nullptr);
    return reread.LoadDescription(text) && reread.description_->Attributes() == description_->Attributes();
}

std::string TControlePDA::DescriptionText() const {
    if (!description_) return {};
    // Raw output adds no indentation or line breaks. format_no_declaration only keeps pugixml from
    // adding a declaration of its own; one held by the document is still written.
    unsigned flags = pugi::format_raw | pugi::format_no_declaration;
    // Encodings such as UTF-16 get the byte-order mark at once, so for them both tries below are
    // the same; UTF-8 is first tried without it.
    if (description_->encoding != pugi::encoding_utf8 && description_->encoding != pugi::encoding_latin1)
        flags |= pugi::format_write_bom;
    // A document read leniently (its declaration naming another encoding than the one its bytes
    // were read in) may read back otherwise: a byte-order mark then fixes the encoding.
    for (const unsigned more : {0u, static_cast<unsigned>(pugi::format_write_bom)})
        if (std::string text = Serialise(flags | more); ReadsBack(text)) return text;
    return {};
}

std::optional<std::string> TControlePDA::FolderOnDevice(const std::string& path) const {
    // Every operation on the device gets its folder here, so reading, writing and deleting take
    // place only under a name that is a control's.
    if (!device_ || !IsControlFolderName(folderName_)) return std::nullopt;
    return path + "\\" + folderName_ + "\\";
}

void TControlePDA::LitDossier(const std::string& path) {
    const auto folder = FolderOnDevice(path);
    if (!folder) return;
    Files.Clear();
    description_.reset();
    for (const auto& entry : device_->FindFiles(*folder)) {
        if (IsFolder(entry)) continue;
        // Case is ignored, so "controle.xml" is the description too.
        if (!platform::SameNameNoCase(entry.Name, kPdaDescriptionFile)) {
            // Two names are kept: the upper-case one for the program, and the device's own
            // spelling for reading the file later.
            Files.Add(std::make_unique<TArchivePDA>(UpperAscii(entry.Name), entry.Size)).NomSurPDA = entry.Name;
        } else if (entry.Size > lecture_->Limites.OctetsDescription) {
            // An oversized description joins the refused entries of the connection's message; an
            // unreadable one is only traced. The control stays in the list in both cases.
            lecture_->Refuse(Entree(entry.Name));
        } else if (const auto content = device_->ReadFile(*folder + entry.Name, lecture_->Limites.OctetsDescription);
                   !content || !LoadDescription(*content)) {
            ZemDebugOutput("PDA : description illisible dans " + folderName_);
        }
    }
}

bool TControlePDA::LitFichier(const std::string& path, TArchivePDA& fichier) {
    fichier.Content.clear();
    const auto folder = FolderOnDevice(path);
    // The folder is checked first, so that a control without a device uses up none of the
    // allowance.
    if (!folder || !lecture_->AccepteFichier(Entree(fichier.FileName), fichier.Taille)) return false;
    // Never more than the size accepted: a file grown since its listing is not read.
    const auto content = device_->ReadFile(*folder + fichier.NomSurPDA, static_cast<std::size_t>(fichier.Taille));
    if (!content) return false;
    fichier.Content.assign(content->begin(), content->end());
    return true;
}

bool TControlePDA::SaveXmlToPDA(const std::string& path) const {
    const auto folder = FolderOnDevice(path);
    if (!folder || !description_) return false;
    const std::string text = DescriptionText();
    // Checked before the write, which would replace the description stored on the device.
    if (text.empty()) {
        ZemDebugOutput("PDA : description de " + folderName_ + " non réécrite, elle ne se relirait pas");
        return false;
    }
    return device_->WriteFile(*folder + kPdaDescriptionFile, text);
}

bool TControlePDA::DeleteFromPDA(const std::string& path) const {
    const auto folder = FolderOnDevice(path);
    if (!folder) return false;
    // Subfolders are not entered, and single failures are passed over: the result is that of
    // removing the folder itself.
    for (const auto& entry : device_->FindFiles(*folder))
        if (!IsFolder(entry)) device_->DeleteFile(*folder + entry.Name);
    return device_->RemoveDirectory(*folder);
}

// ---- TControlePDAList ----

TControlePDAList::TControlePDAList(std::filesystem::path deviceRoot) : device_(std::move(deviceRoot)) {}

// Nothing means no device or none of the keys; an empty string means that the application is there
// without a usable folder. EstConnecte counts the second as connected, and Connect then looks
// under "\Controle\" alone. The first key that opens decides, and later ones are not tried. The
// link stays open for the caller.
std::optional<std::string> TControlePDAList::LocateInstallDir() const {
    if (!device_.Start()) return std::nullopt;
    std::vector<std::string> keys;
    if (!ApplicationKey.empty()) keys.push_back(ApplicationKey);
    keys.insert(keys.end(), std::begin(kPdaApplicationKeys), std::end(kPdaApplicationKeys));
    for (const std::string& key : keys) {
        const auto opened = device_.OpenRegistryKey(key);
        if (!opened) continue;
        std::string folder = opened->QueryValue("InstallDir").value_or("");
        // A value of one character or none names no folder.
        if (folder.size() <= 1) folder.clear();
        return folder;
    }
    return std::nullopt;
}

bool TControlePDAList::FindInstallDir() {
    const auto folder = LocateInstallDir();
    if (!folder) return false;
    InstallPath = *folder;
    return true;
}

bool TControlePDAList::EstConnecte() {
    const bool connected = LocateInstallDir().has_value();
    // Closed after each check, found or not; Connect opens the link again for the reading.
    FermeRapi();
    return connected;
}

bool TControlePDAList::Connect() {
    if (!FindInstallDir()) return false;
    Lecture.Recommence();
    // FindInstallDir has just set InstallPath anew, so the suffix does not pile up from one
    // connection to the next.
    InstallPath += kPdaControlFolder;
    // The list is not emptied here: a caller that reuses it calls Clear first, or old controls
    // would remain and count towards the limit.
    for (const auto& entry : device_.FindFiles(InstallPath)) {
        // The attributes must be exactly the directory flag, a stricter test than IsFolder: a
        // folder with a further attribute is passed over.
        if (entry.Attributes != platform::kRemoteAttrDirectory || !IsControlFolderName(entry.Name)) continue;
        if (GetCount() >= Lecture.Limites.Controles) {
            Lecture.Refuse(entry.Name);
            // Goes on instead of stopping, so that each control past the limit is named in the
            // message.
            continue;
        }
        Add(std::make_unique<TControlePDA>(entry.Name, &device_, &Lecture)).LitDossier(InstallPath);
    }
    return true;
}

void TControlePDAList::FermeRapi() { device_.Stop(); }

}  // namespace karvelon::acquisition
