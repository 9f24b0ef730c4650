#pragma once
// Sources of first-generation tachograph downloads: the common 1B source and the file or
// stream source, with the open dialog it shows when it has nothing to read.
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tacho/model/zemExceptions.h"
#include "tacho/sources/zemSources.h"

namespace karvelon {

class TCertificat1B;

// A file that cannot be opened.
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// ---- open dialog ----

// What the open dialog is asked to show.
struct TzemOpenDialogRequest {
    std::string DefaultExt;   // extension added to a name typed without one
    std::string InitialDir;   // empty: the dialog's own choice
    std::string Filter;       // "text|patterns|text|patterns..."
    bool NoChangeDir = true;  // the current folder stays as it is
    std::string Title;        // empty: the dialog's own title
};

// The file chooser the shell installs (a real open dialog); tests install fakes.
class IZemFileChooser {
public:
    virtual ~IZemFileChooser();
    // True with the chosen file name; false when the user cancelled.
    virtual bool ChooseFile(const TzemOpenDialogRequest& request, std::string& fileName) = 0;
};

// The installed chooser (not owned), nullptr when none: without one every dialog is cancelled.
IZemFileChooser* GetZemFileChooser();
void SetZemFileChooser(IZemFileChooser* chooser);

// ---- sources ----

// Common source of 1B data: certificates met by the last walk and the raw copy.
class TzemSource1B : public TzemSource {
public:
    ~TzemSource1B() override;

    // With a target stream and a dump file name, the file is created (or overwritten) with the
    // whole target stream from position 0, and the result is true; otherwise false.
    bool ReadData(bool Forcer, TzemReadTarget target, TDateTime PeriodBegin, TDateTime PeriodEnd,
                  TsourceSpecificInfo* sourceInfo, TDateTime& DateSaisie) override;
    // Copies the raw download into the stream at its position.
    virtual void CopyBinaryTo(std::ostream& stream) = 0;

    // The card's or vehicle unit's certificate and the member-state certificate of the last
    // walk, as the decoder's certificate list keeps them; nullptr when none was met.
    const TCertificat1B* CardCertificate() const { return cardCertificate_; }
    const TCertificat1B* MemberStateCertificate() const { return memberStateCertificate_; }

    std::string XmlDumpFileName;  // empty: no copy of the dump

protected:
    const TCertificat1B* cardCertificate_ = nullptr;          // owned by the certificate list
    const TCertificat1B* memberStateCertificate_ = nullptr;  // owned by the certificate list
};

enum TTypeSourceBinaire : std::uint8_t { tsbFile, tsbStream };

// A card or vehicle-unit download held in a file or a stream, plain or packed.
class TzemSource1bFile : public TzemSource1B {
public:
    TzemSource1bFile();
    ~TzemSource1bFile() override;

    // The filter of the open dialog for a kind of download ('C', 'V', 'E', any other).
    static std::string FilterFor(char TypeFichier1B);

    TzemSourceCapabilities GetCapabilities() const override { return kAllSourceCapabilities; }
    bool IsReady() const override { return true; }
    TDateTime GetPeriodBegin() const override { return periodBegin_; }
    TDateTime GetPeriodEnd() const override { return periodEnd_; }
    // The holder's first names, a blank and the surname, from the last walk; empty before.
    std::string GetIdentifiant() const override { return identifiant_; }
    std::string GetDetail() const override { return detail_; }
    std::string GetLibelle() const override { return "Import binaire"; }
    bool IsAvailable() const override { return true; }
    // Loads the download, checks its structure and walks it over the card and vehicle-unit
    // description into target.Structure, or into a new structure whose dump goes to
    // target.Stream (cards only; then copied to XmlDumpFileName). Registers the certificates
    // met and, with VerificationSignature, checks the signatures. False when the user cancelled
    // the open dialog, the structure is in error, the walk failed, or for a vehicle-unit dump.
    // The loading errors of LoadBinary reach the caller.
    bool ReadData(bool Forcer, TzemReadTarget target, TDateTime PeriodBegin, TDateTime PeriodEnd,
                  TsourceSpecificInfo* sourceInfo, TDateTime& DateSaisie) override;
    // The bytes as received (a packed download stays packed): the whole BinaryStream from its
    // start with tsbStream, else the whole file binaryFileName. EFOpenError for a file that
    // cannot be opened.
    void GetDataBase64(std::string& text) override;
    // The whole file binaryFileName, whatever TypeSourceBinaire says. EFOpenError.
    void CopyBinaryTo(std::ostream& stream) override;

    // The download's bytes, unpacked and without their leading header; false when the user
    // cancelled the open dialog (stream untouched). EFOpenError for a file that cannot be
    // opened; EReadError for bytes too short to unpack.
    bool LoadBinary(std::vector<std::uint8_t>& stream);

    std::string binaryFileName;
    // Name under which the last loaded download was prepared when unpacking changed it.
    std::string preparedFileName;
    std::string PathInit;          // initial folder of the open dialog
    char TypeFichier1B = '\0';     // 'C' driver card, 'V' vehicle unit, 'E' company file
    TTypeSourceBinaire TypeSourceBinaire = tsbFile;
    std::istream* BinaryStream = nullptr;  // the caller's stream for tsbStream (not owned)
    // Chooser of this source (not owned); nullptr: the installed one.
    IZemFileChooser* FileChooser = nullptr;

protected:
    std::string identifiant_;
    std::string detail_;
    TDateTime periodBegin_ = 0;
    TDateTime periodEnd_ = 0;

private:
    // The walk of the loaded bytes into the structure; sets the certificates and the
    // identification text.
    bool WalkDownload(T1BStruct& structure, std::vector<std::uint8_t> bytes);
    bool AskFileName();
    std::vector<std::uint8_t> ReadRaw(bool fromStream) const;
};

// Every byte of a stream from its start (its read position is left at the end); EFileTooLarge
// beyond kMaxTachoFileBytes.
std::vector<std::uint8_t> ReadWholeStream(std::istream& stream);
// Every byte of a file; EFOpenError when it cannot be opened, EReadError when reading fails,
// EFileTooLarge (naming the file) beyond kMaxTachoFileBytes.
std::vector<std::uint8_t> ReadWholeFile(const std::string& fileName);

}  // namespace karvelon
