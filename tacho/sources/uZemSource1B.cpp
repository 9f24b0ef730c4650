/*
 * Loads a tachograph download from a file or stream, has it walked into a structure, and can dump
 * that structure as XML. LoadBinary settles where the bytes come from, reads and unpacks them;
 * ReadData then attaches the integrity report, runs the walk and, when the caller gave no
 * structure, exports a temporary one to the target stream. The base class ReadData comes last,
 * because it copies that stream to the dump file.
 */
#include "tacho/sources/uZemSource1B.h"

#include <filesystem>
#include <fstream>

#include "tacho/download/zemBufferMemoire.h"
#include "tacho/download/zemUnzip1B.h"
#include "tacho/sources/uZem1BStruct.h"
#include "tacho/sources/uZemSource1BWalk.h"
#include "tacho/sources/zemBase64.h"

namespace karvelon {

namespace {

// Shared by the sources that have no FileChooser of their own; it must be reset before the chooser
// it points to is destroyed.
IZemFileChooser* gFileChooser = nullptr;

// The closing bar lets another text and pattern pair follow directly; the all-files entry has none
// because it ends each filter.
constexpr const char* kAutresFormats =
    "Autres formats (*.bin;*.esm;*.tcg;*.dat)|*.bin;*.esm;*.tcg;*.dat|";
constexpr const char* kTousLesFichiers = "Tous les fichiers (*.*)|*.*";

void WriteBytes(std::ostream& stream, const std::vector<std::uint8_t>& bytes) {
    stream.write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

IZemFileChooser::~IZemFileChooser() = default;

IZemFileChooser* GetZemFileChooser() { return gFileChooser; }
void SetZemFileChooser(IZemFileChooser* chooser) { gFileChooser = chooser; }

std::vector<std::uint8_t> ReadWholeStream(std::istream& stream) {
    // A stream already read to its end may still carry failbit, which would make seekg fail, so
    // the state is cleared first.
    stream.clear();
    stream.seekg(0);
    return ReadToEnd(stream);
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& fileName) {
    std::ifstream file(fileName, std::ios::binary);
    if (!file.is_open()) throw EFOpenError("Impossible d'ouvrir le fichier \"" + fileName + "\"");
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadWholeStream(file);
    } catch (const EFileTooLarge& error) {
        // Same exception type, so handlers for it still match; only the file name is added.
        throw EFileTooLarge("\"" + fileName + "\" : " + error.what());
    }
    // Only badbit counts as a read error, since reaching the end of the file may set eofbit and
    // failbit in normal reading.
    if (file.bad()) throw EReadError("Erreur de lecture du fichier \"" + fileName + "\"");
    return bytes;
}

// ---- TzemSource1B ----

TzemSource1B::~TzemSource1B() = default;

bool TzemSource1B::ReadData(bool, TzemReadTarget target, TDateTime, TDateTime,
                            TsourceSpecificInfo*, TDateTime&) {
    if (target.Stream == nullptr || XmlDumpFileName.empty()) return false;
    std::ofstream dump(XmlDumpFileName, std::ios::binary | std::ios::trunc);
    if (!dump.is_open())
        throw EFOpenError("Impossible de créer le fichier \"" + XmlDumpFileName + "\"");
    WriteBytes(dump, ReadWholeStream(*target.Stream));
    return true;
}

// ---- TzemSource1bFile ----

TzemSource1bFile::TzemSource1bFile() = default;
TzemSource1bFile::~TzemSource1bFile() = default;

std::string TzemSource1bFile::FilterFor(char TypeFichier1B) {
    switch (TypeFichier1B) {
        case 'C':
            return std::string("Fichiers Conducteurs|*.C1B;*.C1Z;C*.DDD;C*.DDZ;C*.TGD;C*.TGZ|") +
                   kAutresFormats + kTousLesFichiers;
        case 'E': return std::string("Fichiers Entreprise (*.E1B)|*.E1B|") + kTousLesFichiers;
        case 'V':
            return std::string("Fichiers Véhicules|*.V1B;*.V1Z;M*.DDD;M*.DDZ;M*.TGD;M*.TGZ|") +
                   kAutresFormats + kTousLesFichiers;
        default:
            return std::string("Fichiers légaux 1B (*.V1B;*.C1B)|*.V1B;*.C1B|") + kAutresFormats +
                   kTousLesFichiers;
    }
}

bool TzemSource1bFile::ReadData(bool Forcer, TzemReadTarget target, TDateTime PeriodBegin,
                                TDateTime PeriodEnd, TsourceSpecificInfo* sourceInfo,
                                TDateTime& DateSaisie) {
    if (target.Structure == nullptr && target.Stream == nullptr) return false;
    std::vector<std::uint8_t> bytes;
    if (!LoadBinary(bytes)) return false;
    std::unique_ptr<T1BStruct> dumped;
    T1BStruct* structure = target.Structure;
    if (structure == nullptr) {
        dumped = std::make_unique<T1BStruct>();
        structure = dumped.get();
    }
    // An unpacked download is reported under its prepared name; otherwise binaryFileName serves,
    // which may be empty for a stream.
    const std::string& name = preparedFileName.empty() ? binaryFileName : preparedFileName;
    structure->SetIntegrite(std::make_unique<TIntegrite1B>(
        std::filesystem::path(name).filename().string(), bytes, false));
    // The walk is skipped here, so the certificates and holder of the previous walk stay as they
    // were.
    if (structure->Integrite()->EtatStructureFichier() == esfError) return false;

    bool result = WalkDownload(*structure, std::move(bytes));
    if (result && target.Structure == nullptr)
        result = !structure->IsVehicleUnit() && structure->ExportXMLOut(*target.Stream);
    // Runs whatever the result is, and its return value is ignored: false there may just mean that
    // no dump name was set.
    if (target.Structure == nullptr)
        TzemSource1B::ReadData(Forcer, target, PeriodBegin, PeriodEnd, sourceInfo, DateSaisie);
    return result;
}

bool TzemSource1bFile::WalkDownload(T1BStruct& structure, std::vector<std::uint8_t> bytes) {
    cardCertificate_ = nullptr;
    memberStateCertificate_ = nullptr;
    TBufferMemoire download(std::move(bytes));
    structure.SetStream(&download);
    TzemWalk1B walk(structure, VerificationSignature);
    const bool result = walk.Run();
    // The buffer is local, so the structure must not keep its address. Run turns exceptions into
    // false, so a failed walk gets here too.
    structure.SetStream(nullptr);
    cardCertificate_ = walk.CardCertificate();
    memberStateCertificate_ = walk.MemberStateCertificate();
    identifiant_ = walk.Identifiant().value_or(std::string());  // none met: no holder
    return result;
}

bool TzemSource1bFile::AskFileName() {
    IZemFileChooser* chooser = FileChooser != nullptr ? FileChooser : GetZemFileChooser();
    if (chooser == nullptr) return false;
    TzemOpenDialogRequest request;
    request.DefaultExt = "xml";
    request.InitialDir = PathInit;
    request.Filter = FilterFor(TypeFichier1B);
    // A separate variable keeps binaryFileName unchanged when the dialog is cancelled.
    std::string chosen;
    if (!chooser->ChooseFile(request, chosen)) return false;
    binaryFileName = chosen;
    return true;
}

std::vector<std::uint8_t> TzemSource1bFile::ReadRaw(bool fromStream) const {
    return fromStream ? ReadWholeStream(*BinaryStream) : ReadWholeFile(binaryFileName);
}

bool TzemSource1bFile::LoadBinary(std::vector<std::uint8_t>& stream) {
    bool ask = TypeSourceBinaire == tsbFile && binaryFileName.empty();
    // Stream mode without a stream becomes file mode for good, and the dialog opens even if
    // binaryFileName is already set.
    if (TypeSourceBinaire == tsbStream && BinaryStream == nullptr) {
        TypeSourceBinaire = tsbFile;
        ask = true;
    }
    if (ask && !AskFileName()) return false;

    std::vector<std::uint8_t> bytes = ReadRaw(TypeSourceBinaire == tsbStream);
    const std::size_t size = bytes.size();
    std::string name = binaryFileName;
    UnzipTachoStream(bytes, name);
    // A change of length is the sign of unpacking: 100 bytes that become 250 keep the new name,
    // while an equal size clears it.
    preparedFileName = bytes.size() != size ? name : std::string();
    stream = std::move(bytes);
    return true;
}

void TzemSource1bFile::GetDataBase64(std::string& text) {
    // Without a stream this falls back to the file and, unlike LoadBinary, neither asks for a name
    // nor changes the mode.
    const bool fromStream = TypeSourceBinaire == tsbStream && BinaryStream != nullptr;
    AppendBase64(ReadRaw(fromStream), text);
}

void TzemSource1bFile::CopyBinaryTo(std::ostream& stream) { WriteBytes(stream, ReadWholeFile(binaryFileName)); }

}  // namespace karvelon
