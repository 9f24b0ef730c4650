/*
 * Turns a text file of control areas into model objects in stages: it reads and decodes the bytes,
 * splits them into lines and fields, checks every line, and only then touches the model. The
 * decoding stage hands UTF-8 to the splitter, which relies on it to cut long fields by character.
 * Because model changes come last, a file that can't be read or has a short line raises while the
 * existing areas are still in place. Departments, communes and area codes are found by scanning
 * the model and comparing exact text.
 */
#include "forms/utilities/uImportAires.h"

#include <fstream>
#include <iterator>

#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/BusinessClassesPyx.h"

namespace karvelon {

namespace {

constexpr std::size_t kLongueurChamp = 1000;
// Fields 0 to 6 are read without a further size test, so this must stay above the highest index
// used unconditionally.
constexpr std::size_t kChampsMinimum = 7;
constexpr std::uintmax_t kTailleMaximum = 64u << 20;  // far beyond any list of areas

// The length of the UTF-8 sequence that begins at i; 0 when it is not a valid one.
std::size_t SequenceUtf8(const std::string& texte, std::size_t i) {
    // Where char is signed, a byte such as 0xC3 would be negative and pass for ASCII in the test
    // below 0x80.
    const auto octet = [&](std::size_t j) { return static_cast<unsigned char>(texte[j]); };
    const unsigned char premier = octet(i);
    std::size_t longueur = 0;
    std::uint32_t minimum = 0;
    std::uint32_t point = 0;
    if (premier < 0x80)
        return 1;
    if ((premier & 0xE0) == 0xC0) {
        longueur = 2, minimum = 0x80, point = premier & 0x1F;
    } else if ((premier & 0xF0) == 0xE0) {
        longueur = 3, minimum = 0x800, point = premier & 0x0F;
    } else if ((premier & 0xF8) == 0xF0) {
        longueur = 4, minimum = 0x10000, point = premier & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; this must be known before the loop
    // reads its bytes.
    if (i + longueur > texte.size())
        return 0;
    for (std::size_t j = 1; j < longueur; ++j) {
        if ((octet(i + j) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: C3 A9 starts with 3, then gives 3 * 64 + 0x29 =
        // 233, the code of "é".
        point = (point << 6) | (octet(i + j) & 0x3F);
    }
    const bool substitut = point >= 0xD800 && point <= 0xDFFF;
    // Refuses overlong forms (C0 80 decodes to 0, under the minimum of 0x80), surrogates and
    // values past the end of Unicode.
    return point < minimum || point > 0x10FFFF || substitut ? 0 : longueur;
}

bool EstUtf8(const std::string& texte) {
    for (std::size_t i = 0; i < texte.size();) {
        const std::size_t longueur = SequenceUtf8(texte, i);
        if (longueur == 0)
            return false;
        i += longueur;
    }
    return true;
}

std::string Latin1VersUtf8(const std::string& texte) {
    std::string utf8;
    utf8.reserve(texte.size());
    for (const char c : texte) {
        const auto octet = static_cast<unsigned char>(c);
        if (octet < 0x80) {
            utf8 += c;
        } else {
            // ISO 8859-1 codes equal the Unicode ones, so two bytes are enough: 0xE9 becomes C3
            // A9.
            utf8 += static_cast<char>(0xC0 | (octet >> 6));
            utf8 += static_cast<char>(0x80 | (octet & 0x3F));
        }
    }
    return utf8;
}

// The first 1000 characters of a valid UTF-8 text.
std::string CoupeChamp(const std::string& champ) {
    // Advances by whole sequences, so the cut never splits a character. On invalid text a length
    // of 0 would leave i where it is.
    std::size_t i = 0;
    for (std::size_t caracteres = 0; i < champ.size() && caracteres < kLongueurChamp; ++caracteres)
        i += SequenceUtf8(champ, i);
    return champ.substr(0, i);
}

TChampsAire DecoupeChamps(const std::string& ligne) {
    TChampsAire champs;
    std::size_t debut = 0;
    // Bytes of multi-byte characters are all 0x80 or above, so a split at ";" can't break one.
    // "a;;b;" gives "a", an empty field and "b"; an empty line gives no field at all.
    for (std::size_t fin; (fin = ligne.find(';', debut)) != std::string::npos; debut = fin + 1)
        champs.push_back(CoupeChamp(ligne.substr(debut, fin - debut)));
    if (debut < ligne.size())
        champs.push_back(CoupeChamp(ligne.substr(debut)));
    return champs;
}

TLieuDepartement* Departement(TModelSpace& reference, const std::string& code) {
    for (TLieuDepartement* departement : reference.AllInstances<TLieuDepartement>())
        if (departement->GetCode() == code)
            return departement;
    return nullptr;
}

TLieuCommune& Commune(TModelSpace& reference, TLieuDepartement& departement, const TChampsAire& champs) {
    TLieuCommune* trouvee = nullptr;
    const auto& communes = departement.GetrLieuCommune();
    for (int i = 0; i < communes.Count(); ++i)
        if (communes[i]->GetCodePostal() == champs[2])
            trouvee = communes[i];
    // A commune found by postal code keeps its own name; field 3 serves only when one is created.
    if (trouvee != nullptr)
        return *trouvee;
    TLieuCommune& commune = reference.Create<TLieuCommune>();
    commune.SetCodePostal(champs[2]);
    commune.SetCommune(champs[3]);
    commune.SetrLieuDepartement(&departement);
    return commune;
}

bool AireExiste(TModelSpace& reference, const std::string& code) {
    for (const TLieuAire* aire : reference.AllInstances<TLieuAire>())
        if (aire->GetCode() == code)
            return true;
    return false;
}

}  // namespace

std::vector<TChampsAire> DecoupeLignesAires(const std::string& texte) {
    std::vector<TChampsAire> lignes;
    std::size_t debut = 0;
    while (debut < texte.size()) {
        std::size_t fin = texte.find_first_of("\r\n", debut);
        if (fin == std::string::npos)
            fin = texte.size();
        lignes.push_back(DecoupeChamps(texte.substr(debut, fin - debut)));
        // Skips CR LF as one break. Two LF in a row leave an empty line without fields, which
        // VerifieLignesAires then refuses. At the end of the text this steps past it and ends the
        // loop.
        debut = fin + (texte.compare(fin, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lignes;
}

std::vector<TChampsAire> LitFichierAires(const std::filesystem::path& fichier) {
    std::error_code erreur;
    const std::uintmax_t taille = std::filesystem::file_size(fichier, erreur);
    std::ifstream flux(fichier, std::ios::binary);
    // The size is tested before the content is loaded, so a file above 67,108,864 bytes never
    // reaches memory.
    if (erreur || !flux || taille > kTailleMaximum)
        throw std::runtime_error("Lecture impossible : " + fichier.string());
    std::string texte((std::istreambuf_iterator<char>(flux)), std::istreambuf_iterator<char>());
    if (texte.starts_with("\xEF\xBB\xBF"))
        texte.erase(0, 3);
    // The choice holds for the whole file: one invalid sequence makes every line be read as ISO
    // 8859-1.
    return DecoupeLignesAires(EstUtf8(texte) ? texte : Latin1VersUtf8(texte));
}

void VerifieLignesAires(const std::vector<TChampsAire>& lignes) {
    for (std::size_t i = 0; i < lignes.size(); ++i)
        if (lignes[i].size() < kChampsMinimum) {
            const int numero = static_cast<int>(i) + 1;
            throw EImportAires(numero, "Ligne " + std::to_string(numero) + " : moins de 7 champs, aucune aire importée.");
        }
}

int CreeAires(TModelSpace& reference, const std::vector<TChampsAire>& lignes) {
    int creees = 0;
    for (const TChampsAire& champs : lignes) {
        // The size test protects the indexes below when the lines did not go through
        // VerifieLignesAires. A skipped line is not counted.
        if (champs.size() < kChampsMinimum || AireExiste(reference, champs[5]))
            continue;
        TLieuDepartement* departement = Departement(reference, champs[1]);
        // An unknown department code doesn't drop the line: the area is made with neither
        // department nor commune.
        TLieuCommune* commune = departement != nullptr ? &Commune(reference, *departement, champs) : nullptr;
        TLieuAire& aire = reference.Create<TLieuAire>();
        aire.SetrLieuDepartement(departement);
        aire.SetrLieuCommune(commune);
        aire.SetLieuType(champs[4]);
        aire.SetCode(champs[5]);
        aire.SetIntitule(champs[6]);
        if (champs.size() >= 8)
            aire.SetVoieType(champs[7]);
        if (champs.size() >= 9)
            aire.SetVoie(champs[8]);
        ++creees;
    }
    return creees;
}

int ImporteAires(TDataModulePersistance& module, const std::filesystem::path& fichier, bool efface) {
    const std::vector<TChampsAire> lignes = LitFichierAires(fichier);
    VerifieLignesAires(lignes);
    // Deleting must follow the two steps that refuse a bad file, and precede CreeAires, which
    // would otherwise skip each line whose code an old area still holds.
    if (efface)
        module.DeleteAllInstances("LieuAire");
    return CreeAires(module.Reference(), lignes);
}

}  // namespace karvelon
