/*
 * Turns the XML description into a tree of files and fields, then works out where each field lies
 * in a file's bytes. Parse builds the tree without any bytes, and CopyFor makes a second tree
 * whose sizes are resolved afresh. SetData walks an EF's fields in document order through LayOut,
 * while Evaluate puts the text of REF="1" fields into the MF's reference table, where LEN and NB
 * look up names. The order matters: a size that names a field can be read only after that field
 * was evaluated. The text getters use the offsets and EF links that this walk leaves behind.
 */
#include "tacho/sources/zemXML1B.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <limits>

#include "tacho/model/zemPublished.h"
#include "tacho/sources/zemValueText1B.h"

namespace karvelon {

namespace {

// What NB returns when the attribute is missing. It must differ from 0, which is a real count: a
// group that does not occur.
constexpr std::int64_t kAbsent = -1;

// A decimal integer with an optional sign.
std::optional<std::int64_t> TryParseInteger(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over
    // here.
    if (first != last && *first == '+') ++first;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // The whole text must be used up: "12" gives 12, while "12 ", "+" and "" give nothing. NB
    // relies on this to tell a number from a name.
    if (first == last || error != std::errc() || end != last) return std::nullopt;
    return value;
}

// The same; EConvertError for any other text.
std::int64_t ParseInteger(const std::string& text) {
    const std::optional<std::int64_t> value = TryParseInteger(text);
    if (!value) throw EConvertError("'" + text + "' n'est pas une valeur entière correcte");
    return *value;
}

// The text of a FILE_ID attribute read as a hexadecimal number.
std::uint16_t ParseFileId(const char* text) {
    const std::string_view digits(text);
    unsigned value = 0;
    // In base 16 from_chars takes no prefix: "0501" gives 0x0501, but "0x0501" stops at the x and
    // is refused. A missing attribute arrives as an empty text and is refused too.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        value > std::numeric_limits<std::uint16_t>::max())
        throw EConvertError("'$" + std::string(digits) + "' n'est pas une valeur entière correcte");
    return static_cast<std::uint16_t>(value);
}

// Lays values out one after the other from offset on, over the EF's bytes; returns their size.
template <class Values, class Step>
std::int64_t LayOut(const Values& values, TXMLEFType* ef, std::int64_t offset, Step step) {
    std::int64_t size = 0;
    for (const auto& value : values) {
        // The EF and the offset are set before the step runs, because Evaluate may render the
        // value at once and needs both.
        value->SetEF(ef);
        value->SetOffset(offset + size);
        step(*value);
        // The size is asked for after the step, which may just have recorded the reference it
        // depends on. Sizes 2, 4 and 1 laid out from offset 10 give offsets 10, 12 and 16, and 7
        // is returned.
        size += value->ComputeSize();
    }
    return size;
}

void NoStep(TXMLVALUEType&) {}

// ---- reading the description text ----

std::unique_ptr<TXMLVALUEType> ReadValue(const pugi::xml_node& node, TXMLMFType* ownerMF) {
    auto value = std::make_unique<TXMLVALUEType>(node.attribute("NAME").value());
    // Only attributes that are present are stored, so a missing NB stays distinct from NB="0". The
    // other attributes read as an empty text when missing.
    if (const pugi::xml_attribute len = node.attribute("LEN")) value->SetLEN(len.value());
    if (const pugi::xml_attribute nb = node.attribute("NB")) value->SetNB(nb.value());
    value->SetTYPE(node.attribute("TYPE").value());
    value->SetREF(node.attribute("REF").value());
    value->SetITEM(node.attribute("ITEM").value());
    value->SetOwnerMF(ownerMF);
    for (const pugi::xml_node& child : node.children("VALUE"))
        value->AddValue(ReadValue(child, ownerMF));
    return value;
}

std::unique_ptr<TXMLEFType> ReadEF(const pugi::xml_node& node, TXMLMFType* ownerMF) {
    const bool signable = SameTextAscii(node.attribute("signable").value(), "TRUE");
    auto ef = std::make_unique<TXMLEFType>(node.attribute("NAME").value(),
                                           ParseFileId(node.attribute("FILE_ID").value()), signable);
    for (const pugi::xml_node& child : node.children("VALUE")) ef->AddValue(ReadValue(child, ownerMF));
    return ef;
}

}  // namespace

// ---- TXMLValueList ----

TXMLValueList::TXMLValueList() = default;
// Defined here because destroying the unique_ptr elements needs the complete TXMLVALUEType, which
// is only declared where the header defines this class.
TXMLValueList::~TXMLValueList() = default;

TXMLVALUEType& TXMLValueList::Item(std::size_t index) const {
    CheckListIndex(static_cast<int>(index), static_cast<int>(values_.size()));
    return *values_[index];
}

TXMLVALUEType& TXMLValueList::AddValue(std::unique_ptr<TXMLVALUEType> value) {
    values_.push_back(std::move(value));
    return *values_.back();
}

TXMLVALUEType& TXMLValueList::InsertValue(std::size_t index, std::unique_ptr<TXMLVALUEType> value) {
    // The limit is one higher than in Item, since inserting at an index equal to the count
    // appends.
    CheckListIndex(static_cast<int>(index), static_cast<int>(values_.size()) + 1);
    return **values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(index), std::move(value));
}

TXMLVALUEType* TXMLValueList::FindAmongValues(std::string_view name) const {
    for (const auto& value : values_)
        if (TXMLVALUEType* found = value->FindValue(name)) return found;
    return nullptr;
}

void TXMLValueList::CopyValuesTo(TXMLValueList& copy, TXMLMFType* ownerMF) const {
    for (const auto& value : values_) copy.values_.push_back(value->CopyFor(ownerMF));
}

// ---- TXMLVALUEType ----

std::unique_ptr<TXMLVALUEType> TXMLVALUEType::CopyFor(TXMLMFType* ownerMF) const {
    // The working texts lenText_ and nbText_ are left out on purpose: they may hold numbers
    // resolved through this tree's table, while the copy has to resolve its names through ownerMF.
    // The EF link and the offset stay unset until the copy is laid out.
    auto copy = std::make_unique<TXMLVALUEType>(name_);
    copy->lenAttribute_ = lenAttribute_;
    copy->nbAttribute_ = nbAttribute_;
    copy->type_ = type_;
    copy->ref_ = ref_;
    copy->ownerMF_ = ownerMF;
    CopyValuesTo(*copy, ownerMF);
    return copy;
}

void TXMLVALUEType::SetLEN(std::string value) {
    // The attribute keeps the text as written, for CopyFor; lenText_ is the working text that LEN
    // and ComputeSize overwrite.
    lenAttribute_ = value;
    lenText_ = std::move(value);
}

void TXMLVALUEType::SetNB(std::string value) {
    nbAttribute_ = value;
    nbText_ = std::move(value);
}

std::int64_t TXMLVALUEType::LEN() {
    if (lenText_.empty()) lenText_ = lenAttribute_.value_or("0");
    // A recorded name is replaced by its text in lenText_. A name not recorded yet stays as it is
    // and makes ParseInteger throw, so a later call can still resolve it.
    if (ownerMF_ != nullptr)
        if (const std::string* reference = ownerMF_->FindReference(lenText_)) lenText_ = *reference;
    return ParseInteger(lenText_);
}

std::int64_t TXMLVALUEType::NB() {
    if (!nbAttribute_) return kAbsent;
    if (nbText_.empty()) nbText_ = *nbAttribute_;
    // A plain number never goes through the table here; only a text that is no integer is looked
    // up as a name.
    if (!TryParseInteger(nbText_) && ownerMF_ != nullptr)
        if (const std::string* reference = ownerMF_->FindReference(nbText_)) nbText_ = *reference;
    return ParseInteger(nbText_);
}

std::int64_t TXMLVALUEType::ComputeSize() {
    std::int64_t size = LEN();
    // Without a size of its own a group takes that of its children. Children of 4 and 6 bytes with
    // NB 3 give 30; NB 0 gives 0, and a missing NB leaves 10.
    if (size == 0 && !values_.empty()) {
        size = LayOut(values_, ef_, offset_, NoStep);
        const std::int64_t nb = NB();
        if (nb != kAbsent) size *= nb;
    }
    // Kept as the text LEN reads, so that GetItemLength and GetValueText see the computed size of
    // a group.
    lenText_ = std::to_string(size);
    sizeComputed_ = true;
    return size;
}

std::int64_t TXMLVALUEType::GetItemLength() {
    const std::int64_t nb = NB();
    if (nb == 0) return 0;
    // A group of 30 bytes with NB 3 has items of 10 bytes. A missing NB, being negative, makes the
    // whole LEN one item.
    return nb < 0 ? LEN() : LEN() / nb;
}

void TXMLVALUEType::Evaluate() {
    // The children are evaluated first, so their references are in the table before the caller's
    // LayOut asks for this VALUE's size.
    LayOut(values_, ef_, offset_, [](TXMLVALUEType& child) { child.Evaluate(); });
    if (ref_ == "1" && ownerMF_ != nullptr) ownerMF_->SetReference(name_, GetValueText(0, 0));
}

TXMLVALUEType* TXMLVALUEType::FindValue(std::string_view name) {
    return SameTextAscii(name_, name) ? this : FindAmongValues(name);
}

std::string TXMLVALUEType::GetValueText(std::int64_t occurrence, std::int64_t itemLength) {
    if (ef_ == nullptr) return name_ + "----------< fmyEF = nil >----------";
    const std::vector<std::uint8_t>& data = ef_->Data();
    if (data.empty()) return name_ + "----------< fmyEF.ifData = '' >---------- ";
    const auto size = static_cast<std::int64_t>(data.size());
    // Both ends are clamped to the data. Offset 10, occurrence 2 and item length 5 start at 20;
    // with 22 bytes of data, a LEN of 4 then renders only 2. A start past the end renders an empty
    // span.
    const std::int64_t first = std::clamp<std::int64_t>(offset_ + occurrence * itemLength, 0, size);
    const std::int64_t count = std::clamp<std::int64_t>(LEN(), 0, size - first);
    return ValueText1B(type_, std::span(data).subspan(static_cast<std::size_t>(first),
                                                      static_cast<std::size_t>(count)));
}

std::string TXMLVALUEType::GetValueTextByName(std::string_view name, std::int64_t occurrence,
                                              TXMLVALUEType* itemSource) {
    TXMLVALUEType* value = FindValue(name);
    if (value == nullptr) return {};
    // The distance between occurrences is the item length of the repeated group, not that of the
    // field found inside it.
    const std::int64_t itemLength = (itemSource != nullptr ? itemSource : this)->GetItemLength();
    return value->GetValueText(occurrence, itemLength);
}

// ---- TXMLEFType ----

std::unique_ptr<TXMLEFType> TXMLEFType::CopyFor(TXMLMFType* ownerMF) const {
    auto copy = std::make_unique<TXMLEFType>(name_, fileId_);
    CopyValuesTo(*copy, ownerMF);
    return copy;
}

void TXMLEFType::AppendDataRaw(std::span<const std::uint8_t> bytes) {
    data_.insert(data_.end(), bytes.begin(), bytes.end());
}

void TXMLEFType::SetData(std::vector<std::uint8_t> bytes) {
    // Reset first, or GetSize below would return the cached sum instead of adding up the fields
    // with the references recorded now.
    cachedSize_ = 0;
    // Empty input keeps the bytes already held, so data gathered through AppendDataRaw can be laid
    // out by passing an empty vector.
    if (!bytes.empty()) data_ = std::move(bytes);
    LayOut(values_, this, 0, [](TXMLVALUEType& value) { value.Evaluate(); });
    complete_ = GetSize() == static_cast<std::int64_t>(data_.size());
}

std::int64_t TXMLEFType::GetSize() {
    if (cachedSize_ > 0) return cachedSize_;
    const std::int64_t size = LayOut(values_, this, 0, NoStep);
    if (cachedSize_ == 0) cachedSize_ = size;
    return size;
}

void TXMLEFType::WriteRecord(std::ostream& file) {
    const std::int64_t size = GetSize();
    // FILE_ID and size go out high byte first: a size of 300 (0x012C) is written as 0x01, 0x2C.
    const char header[] = {static_cast<char>(fileId_ >> 8), static_cast<char>(fileId_ & 0xFF), 0,
                           static_cast<char>((size >> 8) & 0xFF), static_cast<char>(size & 0xFF)};
    file.write(header, sizeof header);
    for (std::int64_t i = 0; i < size; ++i) {
        const auto index = static_cast<std::size_t>(i);
        file.put(static_cast<char>(index < data_.size() ? data_[index] : 0));
    }
}

std::string TXMLEFType::GetValueTextByName(std::string_view name) const {
    TXMLVALUEType* value = FindValue(name);
    return value != nullptr ? value->GetValueText(0, 0) : std::string();
}

// ---- TXMLMFType ----

std::unique_ptr<TXMLMFType> TXMLMFType::Parse(std::string_view xml) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) throw EZEMException(std::string("Description invalide : ") + parsed.description());
    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "MF") throw EZEMException("Description invalide : MF attendu");
    auto mf = std::make_unique<TXMLMFType>();
    for (const pugi::xml_node& node : root.children()) {
        const std::string_view kind = node.name();
        if (kind == "EF") {
            // The fields keep a plain pointer to the MF. It stays valid when the unique_ptr is
            // returned, since the object itself does not move. Children that are neither EF nor DF
            // are skipped.
            mf->efs_.Add(ReadEF(node, mf.get()));
        } else if (kind == "DF") {
            auto df = std::make_unique<TXMLDFType>(node.attribute("NAME").value(),
                                                   ParseFileId(node.attribute("FILE_ID").value()));
            for (const pugi::xml_node& ef : node.children("EF")) df->EFs().Add(ReadEF(ef, mf.get()));
            mf->dfs_.Add(std::move(df));
        }
    }
    return mf;
}

const std::string* TXMLMFType::FindReference(std::string_view name) const {
    for (const auto& [key, value] : references_)
        if (SameTextAscii(key, name)) return &value;
    return nullptr;
}

void TXMLMFType::SetReference(std::string_view name, std::string value) {
    for (auto& [key, text] : references_) {
        if (SameTextAscii(key, name)) {
            text = std::move(value);
            return;
        }
    }
    references_.emplace_back(std::string(name), std::move(value));
}

TXMLEFType* TXMLMFType::FindEF(std::uint16_t fileId) const {
    if (TXMLEFType* ef = efs_.FindByFileID(fileId)) return ef;
    const TXMLDFType* df = FindCurrentDF();
    return df != nullptr ? df->FindEF(fileId) : nullptr;
}

TXMLVALUEType* TXMLMFType::FindValue(std::string_view name) const {
    if (TXMLVALUEType* value = efs_.FindValue(name)) return value;
    const TXMLDFType* df = FindCurrentDF();
    return df != nullptr ? df->FindValue(name) : nullptr;
}

std::string TXMLMFType::GetValueTextByName(std::string_view name) const {
    TXMLVALUEType* value = FindValue(name);
    return value != nullptr ? value->GetValueText(0, 0) : std::string();
}

}  // namespace karvelon
