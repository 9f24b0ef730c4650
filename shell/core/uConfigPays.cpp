/*
 * Holds the country settings in one process-wide object and fills it in layers: defaults, then the
 * assignments of a built-in profile, then the values of the profile's latest parameter file.
 * Settings are reached by name through a table of member pointers, and the kind of each member
 * decides how its value is read or assigned. AppliqueProfilPays has to run before
 * ChargeDernierFichierParams, since it resets the whole object and would wipe out values read from
 * a file.
 */
#include "shell/core/uConfigPays.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

#include "model/control/uControleFormats.h"
#include "model/reference/uPosteSession.h"
#include "platform/IniFile.h"
#include "shell/core/uFichiersUtils.h"
#include "shell/core/uProfilsPays.h"
#include "shell/core/uTextesShell.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemNotifier.h"

namespace karvelon {

namespace fs = std::filesystem;

namespace {

const std::string kSection = "PARAMS";

TConfigPays& Config() {
    // Built on first use, so code running during static initialization elsewhere can already ask
    // for it.
    static TConfigPays config;
    return config;
}

std::vector<TParametrePays> TableParametres() {
    std::vector<TParametrePays> table;
// The macro pairs each setting's name, as text, with its member pointer, so a setting added to the
// KARVELON_CONFIG_PAYS list enters the table without a change here.
#define KARVELON_CP_PARAMETRE(nom, defaut) table.push_back({#nom, &TConfigPays::nom});
    KARVELON_CONFIG_PAYS(KARVELON_CP_PARAMETRE, KARVELON_CP_PARAMETRE, KARVELON_CP_PARAMETRE, KARVELON_CP_PARAMETRE)
#undef KARVELON_CP_PARAMETRE
    table.push_back({"CP_NumeroControleObligatoire", &TConfigPays::CP_NumeroControleObligatoire});
    table.push_back({"CP_NumeroControleVerrouille", &TConfigPays::CP_NumeroControleVerrouille});
    return table;
}

// The reads of a parameter file, key and setting, in order: every keyed setting, and the two
// settings without a key of their own right after the control-number size.
std::vector<TParametrePays> TableLectures() {
    std::vector<TParametrePays> reads;
    for (const TParametrePays& parametre : ParametresPays()) {
        if (parametre.Nom == "CP_NumeroControleObligatoire" || parametre.Nom == "CP_NumeroControleVerrouille") continue;
        reads.push_back(parametre);
        if (parametre.Nom == "CP_TailleNumeroControle") {
            // The same key is read a second time into another field, so one line of the file fills
            // both the size and this setting.
            reads.push_back({"CP_TailleNumeroControle", &TConfigPays::CP_NumeroControleObligatoire});
            reads.push_back({"CP_AutoriserSuppressionInfractionsNonManuelles", &TConfigPays::CP_NumeroControleVerrouille});
        }
    }
    return reads;
}

// A 32-bit number ("0x" hexadecimal accepted); none when the value is not one.
std::optional<std::int32_t> LitEntier(const platform::IniFile& ini, const std::string& key) {
    // Two fallbacks tell a value of 0 from a text that is no number.
    const std::int64_t value = ini.ReadInteger(kSection, key, 0);
    // The text "abc" reads as 0 and then as 1, so it is refused; "0" reads as 0 both times and is
    // kept.
    if (value == 0 && ini.ReadInteger(kSection, key, 1) != 0) return std::nullopt;
    // The reader returns 64 bits; without this test 3000000000 would be narrowed to a different
    // number by the cast below.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// A finite decimal number written with the installed decimal separator; none otherwise.
std::optional<double> LitReel(const platform::IniFile& ini, const std::string& key) {
    std::string text = ini.ReadString(kSection, key, "");
    const std::string separator = CurrentZemFormatSettings().DecimalSeparator;
    if (separator.size() != 1) return std::nullopt;
    // Refuses the other usual separator before the swap: with "," installed, "1,5" becomes "1.5"
    // and is read, while a text already holding "." gives none.
    if (text.find_first_of(separator[0] == '.' ? "," : ".") != std::string::npos) return std::nullopt;
    std::replace(text.begin(), text.end(), separator[0], '.');
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use and also accepts "inf" and "nan",
    // hence the checks on the end position and on finiteness.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void LitValeur(const platform::IniFile& ini, const TParametrePays& lecture, TConfigPays& config) {
    const std::string key(lecture.Nom);
    // A key missing from the file leaves the setting from the profile or the defaults in place; so
    // does a number that cannot be read.
    if (!ini.ValueExists(kSection, key)) return;
    std::visit(
        [&](auto champ) {
            // A reference into the configuration, so assigning to it changes the setting itself;
            // its type picks the branch at compile time.
            auto& setting = config.*champ;
            using Kind = std::remove_reference_t<decltype(setting)>;
            if constexpr (std::is_same_v<Kind, bool>) {
                if (const auto value = LitEntier(ini, key)) setting = *value != 0;
            } else if constexpr (std::is_same_v<Kind, std::int32_t>) {
                if (const auto value = LitEntier(ini, key)) setting = *value;
            } else if constexpr (std::is_same_v<Kind, double>) {
                if (const auto value = LitReel(ini, key)) setting = *value;
            } else {
                setting = ini.ReadString(kSection, key, setting);
            }
        },
        lecture.Champ);
}

void Affecte(const TAffectationPays& affectation, TConfigPays& config) {
    const TChampPays* champ = ChampPays(affectation.Nom);
    // Throws instead of skipping, so a misspelled name in a profile table shows up as soon as that
    // profile is applied.
    if (champ == nullptr) throw std::logic_error("Unknown country setting " + std::string(affectation.Nom));
    std::visit(
        [&](auto member, const auto& value) {
            auto& setting = config.*member;
            using Kind = std::remove_reference_t<decltype(setting)>;
            using Value = std::decay_t<decltype(value)>;
            // Profiles carry texts as string_view while the setting owns a string; this is the one
            // conversion made. Other kinds have to match exactly, so an integer given for a
            // decimal setting throws.
            if constexpr (std::is_same_v<Kind, std::string> && std::is_same_v<Value, std::string_view>)
                setting = std::string(value);
            else if constexpr (std::is_same_v<Kind, Value>)
                setting = value;
            else
                throw std::logic_error("Wrong kind for the country setting " + std::string(affectation.Nom));
        },
        *champ, affectation.Valeur);
}

// The profile field of a parameter file name: after the first "_", up to the second "_" (or to the
// extension when there is none).
std::string_view ChampProfil(std::string_view name) {
    // "PARAMS_FR_x_y.ini" and "PARAMS_FR.ini" both give "FR"; a name without "_" gives an empty
    // field.
    const std::size_t first = name.find('_');
    if (first == std::string_view::npos) return {};
    std::string_view rest = name.substr(first + 1);
    const std::size_t end = rest.find('_');
    return end != std::string_view::npos ? rest.substr(0, end) : rest.substr(0, rest.rfind('.'));
}

bool EstFichierDuProfil(const std::string& name, const std::string& country) {
    constexpr std::string_view kDebut = "PARAMS_";
    constexpr std::string_view kFin = ".ini";
    // The length test runs first, so the start and the ending cannot overlap and the substr
    // positions stay in range. The country is compared with the whole field: "FR" does not match a
    // file for "FRX".
    return name.size() >= kDebut.size() + kFin.size() && SameTextNoCase(name.substr(0, kDebut.size()), kDebut) &&
           SameTextNoCase(name.substr(name.size() - kFin.size()), kFin) && SameTextNoCase(ChampProfil(name), country);
}

// The names of the folder's parameter files of the profile, in ascending order.
std::vector<std::string> FichiersDuProfil(const std::string& folder, const std::string& country) {
    std::vector<std::string> names;
    std::error_code error;
    // Iteration errors end the loop without throwing, so a folder that is absent or cannot be read
    // gives an empty list.
    for (fs::directory_iterator it(CheminSysteme(folder), error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        const std::string name = it->path().filename().string();
        // Uses its own error code, so a failure on one entry does not stop the loop, which tests
        // the other one.
        if (!it->is_directory(ignored) && EstFichierDuProfil(name, country)) names.push_back(name);
    }
    // Directory order is unspecified; sorting makes the choice between two files of the same date
    // repeatable in ChargeDernierFichierParams.
    std::sort(names.begin(), names.end());
    return names;
}

// Digits only, as a number; -1 otherwise.
int Nombre(std::string_view text) {
    int value = 0;
    if (text.empty()) return -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts a minus sign, and "-0" would otherwise pass as 0, so the first character
    // is tested too.
    return error == std::errc() && end == text.data() + text.size() && text.front() != '-' ? value : -1;
}

TDateTime DateDuNom(std::string_view text) {
    // The first eight characters are read as four for the year, two for the month and two for the
    // day; further ones are ignored. The result 0 stands for no valid date.
    if (text.size() < 8) return 0;
    const int year = Nombre(text.substr(0, 4));
    const int month = Nombre(text.substr(4, 2));
    const int day = Nombre(text.substr(6, 2));
    return IsValidDate(year, month, day) ? EncodeDate(year, month, day) : 0;
}

}  // namespace

std::span<const TParametrePays> ParametresPays() {
    // Built once and kept for the life of the program, so the pointers ChampPays returns into it
    // stay valid.
    static const std::vector<TParametrePays> table = TableParametres();
    return table;
}

const TChampPays* ChampPays(std::string_view nom) {
    for (const TParametrePays& parametre : ParametresPays())
        if (parametre.Nom == nom) return &parametre.Champ;
    return nullptr;
}

const TConfigPays& ConfigPays() { return Config(); }

// Copies the whole configuration and puts it back on destruction, so changes made within the
// guard's scope end with it. Nested guards restore in reverse order.
ConfigPaysGuard::ConfigPaysGuard() : saved_(Config()) {}
ConfigPaysGuard::~ConfigPaysGuard() { Config() = saved_; }

void InitConfigPays(std::string& country, const std::string& paysFichierReglages) {
    // The caller's own variable receives the fallback, which is how AppliqueProfilPays gets the
    // code it then searches for.
    if (country.empty()) country = paysFichierReglages;
    Config() = TConfigPays{};
    Config().CodeProfilPays = country;
}

void AppliqueProfilPays(std::string country, const std::string& paysFichierReglages) {
    InitConfigPays(country, paysFichierReglages);
    for (const TProfilPays& profil : ProfilsPays()) {
        // The first profile with this code wins. For an unknown code the defaults stay, with
        // CodeProfilPays still set to it.
        if (!SameTextNoCase(profil.Code, country)) continue;
        for (const TAffectationPays& affectation : profil.Affectations) Affecte(affectation, Config());
        return;
    }
}

void ChargeDernierFichierParams(const std::string& folder, const std::string& country) {
    if (country.empty()) return;
    const std::vector<std::string> names = FichiersDuProfil(folder, country);
    if (names.empty()) return;
    TDateTime best = 0;
    std::string kept;
    std::string keptCheck;
    for (const std::string& name : names) {
        TDateTime date = 0;
        std::string check;
        // As best starts at 0, a name without a valid date cannot be chosen. The comparison is
        // strict on ascending names, so of two files with the same date the first by name is kept.
        if (!DecodeNomFichierParams(name, date, check) || date <= best) continue;
        best = date;
        kept = name;
        keptCheck = check;
    }
    const std::string path = AvecDelimiteurFinal(folder) + kept;
    // Only the latest file is considered: if its check fails, no older one is tried, the settings
    // stay as they were and the message names it. When no name could be dated, kept is empty and
    // the message ends without a name.
    if (!kept.empty() && !keptCheck.empty() && FichierParamsValide(path, keptCheck)) {
        ChargeFichierParams(path);
        return;
    }
    GetZemNotifier().ShowMessage(GetTextesShell().GetSLeFichierSuivantEstInvalide() + " :\r\n" + kept);
}

void ChargeFichierParams(const std::string& path) {
    const fs::path file = CheminSysteme(path);
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return;
    const platform::IniFile ini(file);
    static const std::vector<TParametrePays> reads = TableLectures();
    // The values are laid over the current configuration, which is not reset first.
    for (const TParametrePays& lecture : reads) LitValeur(ini, lecture, Config());
}

bool DecodeNomFichierParams(std::string_view name, TDateTime& date, std::string& check) {
    date = 0;
    check.clear();
    const std::size_t first = name.find('_');
    // Each missing "_" carries npos on to the next step, so a single test of the third position
    // covers them all.
    const std::size_t second = first == std::string_view::npos ? first : name.find('_', first + 1);
    const std::size_t third = second == std::string_view::npos ? second : name.find('_', second + 1);
    if (third == std::string_view::npos) return false;
    date = DateDuNom(name.substr(second + 1, third - second - 1));
    const std::string_view rest = name.substr(third + 1);
    check = std::string(rest.substr(0, rest.find('.')));
    // True only says that the name has three "_"; the date may still be 0 and the check empty, and
    // the caller tests both.
    return true;
}

bool FichierParamsValide(const std::string& path, const std::string& check) {
    const std::string computed = CalculeCodeControleFichier(path);
    // An empty computed code is refused explicitly, otherwise it would match an empty check taken
    // from the name. The comparison respects case.
    return !computed.empty() && computed == check;
}

}  // namespace karvelon
