#include "shell/core/uImagesDisque.h"

#include <filesystem>
#include <limits>
#include <optional>

#include "model/control/uControleFormats.h"
#include "platform/FileOps.h"
#include "platform/IniFile.h"
#include "shell/core/uFichiersUtils.h"
#include "shell/core/uTextesShell.h"
#include "shell/core/uTextesUtils.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kTailleMaxMetadata = 1u << 20;
constexpr std::string_view kFinMetadata = "metadata.ini";
const std::string kFeuille = "DOCUMENT-TACHOGRAPH_SHEET";
const std::string kConducteur = "ORIGIN_DRIVER";

// The metadata file read whole; none when it does not exist, an error raised when it can't be read.
std::optional<platform::IniFile> LitMetadata(const std::string& file) {
    const fs::path path = CheminSysteme(file);
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    return platform::IniFile::FromText(platform::ReadFileBounded(path, kTailleMaxMetadata));
}

std::string SectionContexte(std::int32_t numero) { return "CONTEXT_DIALOG-" + std::to_string(numero); }

TDateTime LitDate(const platform::IniFile& ini, const std::string& section, const std::string& key) {
    TDateTime date = 0;
    StrToDateJJMMAAAA(ini.ReadString(section, key, ""), date);
    return date;
}

std::int32_t LitEntier(const platform::IniFile& ini, const std::string& section, const std::string& key) {
    const std::int64_t value = ini.ReadInteger(section, key, 0);
    const bool inRange = value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
    return inRange ? static_cast<std::int32_t>(value) : 0;
}

// The picture beside the metadata file ("front.jpg", "back.jpg") as found on disk; empty when missing.
std::string CheminImage(const std::string& file, std::string_view fin) {
    if (file.size() < kFinMetadata.size() || !SameTextNoCase(file.substr(file.size() - kFinMetadata.size()), kFinMetadata))
        return {};
    const fs::path path = CheminSysteme(file.substr(0, file.size() - kFinMetadata.size()) + std::string(fin));
    std::error_code error;
    return fs::is_regular_file(path, error) ? path.string() : std::string();
}

TDiskContext LitContexte(const platform::IniFile& ini, std::int32_t numero) {
    const std::string section = SectionContexte(numero);
    TDiskContext context;
    context.Numero = numero;
    context.RegNb = ini.ReadString(section, "RegNb", "");
    context.Suedois = SameTextNoCase(ini.ReadString(section, "Country", ""), "Sverige");
    std::int32_t heures = 0;
    std::int32_t minutes = 0;
    if (LitHeureMinute(ini.ReadString(section, "Time", "00:00"), heures, minutes)) context.MinutesDebut = heures * 60 + minutes;
    context.KmStart = LitEntier(ini, section, "KmStart");
    context.KmEnd = LitEntier(ini, section, "KmEnd");
    context.StartLocation = ini.ReadString(section, "StartLocation", "");
    context.EndingLocation = ini.ReadString(section, "EndingLocation", "");
    return context;
}

int Compare(TDateTime a, TDateTime b) { return a < b ? -1 : (a > b ? 1 : 0); }

TDateTime Debut(const TImageDiskData& image) { return image.DateDebut + image.HeureDebut; }

std::string NomComplet(const TImageDiskData& image) { return image.Nom + image.Prenom; }

}  // namespace

std::unique_ptr<TImageDiskData> ChargeImageDiskData(const std::string& file) {
    const std::optional<platform::IniFile> ini = LitMetadata(file);
    if (!ini) return nullptr;
    auto image = std::make_unique<TImageDiskData>();
    image->CheminMetadata = file;
    image->CheminFront = CheminImage(file, "front.jpg");
    image->CheminBack = CheminImage(file, "back.jpg");
    image->DateDebut = LitDate(*ini, kFeuille, "StartDate");
    StrToHeureMinute(ini->ReadString(SectionContexte(1), "Time", ""), image->HeureDebut);
    image->Prenom = ini->ReadString(kConducteur, "Forename", "");
    image->Nom = ini->ReadString(kConducteur, "Lastname", "");
    if (image->Prenom.empty() && image->Nom.empty()) image->Prenom = GetTextesShell().LabelSConducteurInconnu();
    image->DateNaissance = LitDate(*ini, kConducteur, "DateOfBirth");
    const std::string brand = ini->ReadString(kFeuille, "BrandCode", "");
    image->BrandCode = brand.empty() ? ' ' : brand.front();
    return image;
}

void ChargeContextesDisque(const std::string& file, std::vector<TDiskContext>& list) {
    const std::optional<platform::IniFile> ini = LitMetadata(file);
    if (!ini) return;
    std::int32_t precedent = -1;
    for (std::int32_t numero = 1; ini->SectionExists(SectionContexte(numero)); ++numero) {
        TDiskContext context = LitContexte(*ini, numero);
        if (context.MinutesDebut < precedent) context.MinutesDebut += 1440;
        precedent = context.MinutesDebut;
        list.push_back(std::move(context));
    }
}

void ChargeCommentairesDisque(const std::string& file, std::string& note, std::string& commentaires) {
    note.clear();
    commentaires.clear();
    const std::optional<platform::IniFile> ini = LitMetadata(file);
    if (!ini) return;
    note = ini->ReadString(kFeuille, "Note", "");
    commentaires = ini->ReadString(kFeuille, "CommentsFromOperator", "");
}

int CompareImageDiskDataDateAsc(const TImageDiskData& a, const TImageDiskData& b) { return Compare(Debut(a), Debut(b)); }
int CompareImageDiskDataDateDesc(const TImageDiskData& a, const TImageDiskData& b) { return Compare(Debut(b), Debut(a)); }
int CompareImageDiskDataNomAsc(const TImageDiskData& a, const TImageDiskData& b) { return NomComplet(a).compare(NomComplet(b)); }
int CompareImageDiskDataNomDesc(const TImageDiskData& a, const TImageDiskData& b) { return NomComplet(b).compare(NomComplet(a)); }

}  // namespace karvelon
