#pragma once
// Stored control files read as plain text, without loading the model: the file reader, the tag
// readers and the walk over the objects of one class, on the layout the model file writes
// (model/framework/zemModelXml.h): one "<object class="C" id="N">" ... "</object>" per object,
// each member "<name><content>value</content></name>".
//
// Every search takes the first occurrence; an absent tag gives an empty text.
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tacho/model/zemDates.h"

namespace karvelon {

// The whole file with its CR and LF removed (as large as a model file may be). EFOpenError when
// it can't be read.
std::string LitTexteFichier(const std::filesystem::path& fileName);

// The text between the first "<name>" and the first "</name>" after it; empty when either is
// missing.
std::string GetBalise(std::string_view text, std::string_view name);

// The value of the content element inside GetBalise(text, name), with or without attributes,
// decoded (entities, character references, the writer's escape of content escaped="1"); empty
// when the tag or its content is missing, and for a null value (<content null="1"/>).
std::string GetBaliseContent(std::string_view text, std::string_view name);

// The object's identifier: the id attribute of the block's opening tag; empty when none.
std::string GetDbValue(std::string_view block);

// The date-time of a date member's text (GetBalise of the member): its content read as a number
// of days in the C locale; 0 for a null value. EConvertError when the content is missing or is
// not a date.
TDateTime GetBaliseDateHeure(std::string_view text);

// Calls visit with each block of the class, in file order. A block runs from the next
// "<object class="C"" (the class exactly) to the next "</object>" after it; the walk goes on
// after that closing tag and ends when none is left, so a file cut short is read up to its last
// complete block.
void ForEachBlock(std::string_view text, std::string_view className,
                  const std::function<void(std::string_view block)>& visit);

// A text of the file with its entities (the five of XML) and its decimal and hexadecimal
// character references decoded; what doesn't decode stays as it is.
std::string DecodeXmlText(std::string_view text);

// How a call over the folder names a file it left out: "name : why".
std::string FichierEcarte(const std::string& name, const std::exception& error);
// Names the files left out in one message to the user (nothing when there is none).
void SignaleFichiersEcartes(const std::vector<std::string>& ecartes);

// Names (without folder) of the control files of the folder: its regular files named "*.xml" in
// any case, sorted by name. A missing folder gives none.
std::vector<std::string> ListeFichiersControle(const std::filesystem::path& folder);

}  // namespace karvelon
