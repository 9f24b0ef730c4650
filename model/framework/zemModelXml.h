#pragma once
// The model file: a whole space as XML, one member per line.
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <modelspace model="ModelControle">
//   <object class="Controle" id="1">
//   <controleDate><content>39876.5</content></controleDate>
//   <lieuType><content>3</content></lieuType>
//   <consignation><content null="1"/></consignation>
//   <rEntreprise><content>Entreprise.2</content></rEntreprise>
//   </object>
//   <object class="Conducteur" id="3">
//   <rControle><content index="0">Controle.1</content></rControle>
//   </object>
//   </modelspace>
//
// Objects of persistent classes come by increasing identifier; each member written to the file
// (stored attributes, derived ones marked persistent, single-valued roles that are neither
// transient nor not embedded) is an element named by its expression name holding a content
// element, in model order. Numbers and dates (float days that read back exactly) are written in
// the C locale, Booleans as True or False, Currency with four decimals, pictures in base64, texts
// with their line breaks and tabs as character references (so that an element never spans two
// lines). A text holding bytes that XML 1.0 forbids (other control characters, malformed UTF-8)
// is written <content escaped="1">, each such byte as \xHH and a backslash as \\. A role gives the identity text of its object and, when the other end is
// a list, the object's place in that list; lists are rebuilt from these single-valued ends (and
// many-to-many lists from their link objects) in the order they had.
//
// Reading ignores unknown elements, members not read from the file and the lists; it refuses an
// unknown or transient class, a repeated or bad identifier, a value that does not read (a date
// outside the years 1 to 9999 among them) and a reference to an object missing or of another
// class. A file that is refused leaves the space as it was.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "model/framework/zemModelSpace.h"

namespace karvelon {

// The largest model file read.
inline constexpr std::size_t kMaxModelFileBytes = std::size_t{256} << 20;

// The most one model file may hold, far above any real one: a file beyond them is refused before
// its objects fill the memory.
struct TModelFileLimits {
    std::size_t Objects = 500'000;
    std::size_t MemberValues = 20'000'000;  // the members of all its objects together
};

// Whether a text holds bytes that XML 1.0 forbids (control characters but tab and line breaks,
// U+FFFE, U+FFFF, malformed UTF-8): the model file then writes it with its escape.
bool XmlTextNeedsEscape(std::string_view text);
// The model file's escape of such a text: each forbidden byte as \xHH, a backslash as \\.
std::string XmlEscapeForbiddenBytes(std::string_view text);

std::string SaveModelSpaceToXml(const TModelSpace& space);
// Replaces the space's objects by those of the text; the journal is cleared. EModelLoadError.
void LoadModelSpaceFromXml(TModelSpace& space, std::string_view text, const TModelFileLimits& limits = {});

// A space kept in one XML file. A missing file loads as an empty space; saving writes a
// temporary file in the same folder and renames it into place. A save whose text is the one this
// persistence last wrote, to a file nobody replaced or touched since, writes nothing: the file
// holds that text already.
class TModelXmlFilePersistence final : public IModelPersistence {
public:
    explicit TModelXmlFilePersistence(std::filesystem::path fileName);
    const std::filesystem::path& FileName() const { return fileName_; }
    void Load(TModelSpace& space) override;  // EModelLoadError
    void Save(const TModelSpace& space) override;  // EModelError when the file can't be written

private:
    // The file as a write left it: where it is, what it holds, and its identity on disk then.
    struct TDernierEcrit {
        std::filesystem::path Path;
        std::string Text;
        std::string Identite;
    };

    std::filesystem::path fileName_;
    TDernierEcrit dernier_;
};

}  // namespace karvelon
