#pragma once
// Objects of the card and vehicle-unit description: the master file (MF), one DF per card type
// and for the vehicle unit, their elementary files (EF) and the fields (VALUE) that an EF lays
// over its bytes. The description is read from its XML text once; a decoding walk copies the EFs
// it meets into a second MF, the data MF, and fills them with the download's bytes.
//
// Ownership runs downwards (MF -> DF -> EF -> VALUE); the links back (a VALUE's EF and owner
// MF) are plain pointers into the same tree.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tacho/model/zemExceptions.h"

namespace karvelon {

class TXMLEFType;
class TXMLMFType;
class TXMLVALUEType;

// The VALUE children of an EF or of a group, in document order.
class TXMLValueList {
public:
    TXMLValueList();
    ~TXMLValueList();
    TXMLValueList(const TXMLValueList&) = delete;
    TXMLValueList& operator=(const TXMLValueList&) = delete;

    std::size_t Count() const { return values_.size(); }
    TXMLVALUEType& Item(std::size_t index) const;  // EListError
    TXMLVALUEType& AddValue(std::unique_ptr<TXMLVALUEType> value);
    TXMLVALUEType& InsertValue(std::size_t index, std::unique_ptr<TXMLVALUEType> value);

protected:
    // The first match among the values, depth first; nullptr when none.
    TXMLVALUEType* FindAmongValues(std::string_view name) const;
    // Adds a copy of each value to copy, owned by ownerMF.
    void CopyValuesTo(TXMLValueList& copy, TXMLMFType* ownerMF) const;

    std::vector<std::unique_ptr<TXMLVALUEType>> values_;
};

// A field, or a group of fields (a VALUE with children). Sizes and offsets count bytes from the
// first byte of the EF's data; the children's offsets describe the first occurrence of a
// repeated group.
class TXMLVALUEType : public TXMLValueList {
public:
    explicit TXMLVALUEType(std::string name) : name_(std::move(name)) {}
    TXMLVALUEType(const TXMLVALUEType&) = delete;
    TXMLVALUEType& operator=(const TXMLVALUEType&) = delete;

    // A copy of NAME, LEN and NB (when present), TYPE, REF and of the children, owned by ownerMF.
    std::unique_ptr<TXMLVALUEType> CopyFor(TXMLMFType* ownerMF) const;

    const std::string& NAME() const { return name_; }
    // The size: the LEN attribute (a name is resolved through the reference table), the size
    // computed last, or 0. EConvertError when the text is no integer.
    std::int64_t LEN();
    const std::string& TYPE() const { return type_; }
    const std::string& REF() const { return ref_; }
    // The number of occurrences of a group; -1 when absent. EConvertError as LEN.
    std::int64_t NB();
    const std::string& ITEM() const { return item_; }

    void SetNAME(std::string value) { name_ = std::move(value); }
    void SetLEN(std::string value);
    void SetTYPE(std::string value) { type_ = std::move(value); }
    void SetREF(std::string value) { ref_ = std::move(value); }
    void SetNB(std::string value);
    void SetITEM(std::string value) { item_ = std::move(value); }

    TXMLMFType* OwnerMF() const { return ownerMF_; }
    void SetOwnerMF(TXMLMFType* mf) { ownerMF_ = mf; }
    TXMLEFType* EF() const { return ef_; }
    void SetEF(TXMLEFType* ef) { ef_ = ef; }
    std::int64_t Offset() const { return offset_; }
    void SetOffset(std::int64_t offset) { offset_ = offset; }
    bool SizeComputed() const { return sizeComputed_; }

    // LEN when not 0; else the children's sizes summed (times NB when present), kept as LEN.
    std::int64_t ComputeSize();
    // The size of one occurrence: 0 when NB is 0, LEN when NB is absent, else LEN div NB.
    std::int64_t GetItemLength();
    // Lays out the children from this VALUE's offset, then records the text of a REF="1" VALUE
    // in the owner MF's reference table.
    void Evaluate();

    // This VALUE when its NAME equals name without regard to case, else the first match among
    // the children, depth first; nullptr when none.
    TXMLVALUEType* FindValue(std::string_view name);
    // The field's bytes at occurrence k with item length L, rendered by TYPE.
    std::string GetValueText(std::int64_t occurrence, std::int64_t itemLength);
    // FindValue(name) rendered at the occurrence with the item length of itemSource, else of
    // this VALUE; empty when no VALUE has the name.
    std::string GetValueTextByName(std::string_view name, std::int64_t occurrence,
                                   TXMLVALUEType* itemSource = nullptr);

private:
    std::string name_;
    std::string type_;
    std::string ref_;
    std::string item_;
    std::optional<std::string> lenAttribute_;
    std::optional<std::string> nbAttribute_;
    std::string lenText_;  // resolved LEN, or the computed size
    std::string nbText_;   // resolved NB
    TXMLMFType* ownerMF_ = nullptr;
    TXMLEFType* ef_ = nullptr;
    std::int64_t offset_ = 0;
    bool sizeComputed_ = false;
};

// An elementary file: its fields and, in the data MF, its bytes and signature state.
class TXMLEFType : public TXMLValueList {
public:
    static constexpr std::size_t kSignatureSize = 128;
    using TSignature = std::array<std::uint8_t, kSignatureSize>;

    TXMLEFType(std::string name, std::uint16_t fileId, bool signable = false)
        : name_(std::move(name)), fileId_(fileId), signable_(signable) {}
    TXMLEFType(const TXMLEFType&) = delete;
    TXMLEFType& operator=(const TXMLEFType&) = delete;

    // An empty EF of the same NAME and FILE_ID with a copy of every VALUE, owned by ownerMF.
    std::unique_ptr<TXMLEFType> CopyFor(TXMLMFType* ownerMF) const;

    const std::string& NAME() const { return name_; }
    std::uint16_t FILE_ID() const { return fileId_; }
    bool signable() const { return signable_; }
    void SetNAME(std::string value) { name_ = std::move(value); }
    void SetFILE_ID(std::uint16_t value) { fileId_ = value; }

    const std::vector<std::uint8_t>& Data() const { return data_; }
    // Sets the bytes without laying them out.
    void SetDataRaw(std::vector<std::uint8_t> bytes) { data_ = std::move(bytes); }
    void AppendDataRaw(std::span<const std::uint8_t> bytes);
    // Keeps non-empty bytes, lays the fields over the bytes held and records the referenced
    // values; complete when the fields' size equals the number of bytes. EConvertError from a
    // size that names a value not recorded yet.
    void SetData(std::vector<std::uint8_t> bytes);
    // The size of the fields (cached once greater than 0). EConvertError as SetData.
    std::int64_t GetSize();
    bool Complete() const { return complete_; }

    bool HasSignature() const { return hasSignature_; }
    void SetHasSignature(bool value) { hasSignature_ = value; }
    const TSignature& Signature() const { return signature_; }
    void SetSignature(const TSignature& value) { signature_ = value; }
    bool SignatureValid() const { return signatureValid_; }
    void SetSignatureValid(bool value) { signatureValid_ = value; }
    bool TestKey() const { return testKey_; }
    void SetTestKey(bool value) { testKey_ = value; }

    // One download record: FILE_ID, a 0 byte, the size and as many bytes of data (zeros where
    // the data is shorter).
    void WriteRecord(std::ostream& file);

    TXMLVALUEType* FindValue(std::string_view name) const { return FindAmongValues(name); }
    // The text of the first VALUE of that name at occurrence 0; empty when none.
    std::string GetValueTextByName(std::string_view name) const;

private:
    std::string name_;
    std::uint16_t fileId_ = 0;
    bool signable_ = false;
    std::vector<std::uint8_t> data_;
    std::int64_t cachedSize_ = 0;
    bool complete_ = false;
    bool hasSignature_ = false;
    bool signatureValid_ = false;
    bool testKey_ = false;
    TSignature signature_{};
};

// An owning list of DF or EF elements in document order.
template <class T>
class TXMLZEMList {
public:
    T& Add(std::unique_ptr<T> item) {
        items_.push_back(std::move(item));
        return *items_.back();
    }
    T& Insert(std::size_t index, std::unique_ptr<T> item) {
        CheckListIndex(static_cast<int>(index), static_cast<int>(items_.size()) + 1);
        return **items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index),
                               std::move(item));
    }
    std::size_t Count() const { return items_.size(); }
    T& Item(std::size_t index) const {
        CheckListIndex(static_cast<int>(index), static_cast<int>(items_.size()));
        return *items_[index];
    }
    // The first item with that FILE_ID, or nullptr.
    T* FindByFileID(std::uint16_t id) const {
        for (const auto& item : items_)
            if (item->FILE_ID() == id) return item.get();
        return nullptr;
    }
    // The first match among the items in order, or nullptr.
    TXMLVALUEType* FindValue(std::string_view name) const {
        for (const auto& item : items_)
            if (TXMLVALUEType* value = item->FindValue(name)) return value;
        return nullptr;
    }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<std::unique_ptr<T>> items_;
};

using TXMLEFTypeList = TXMLZEMList<TXMLEFType>;

// A card type (FILE_ID 1 to 4) or the vehicle unit (6), with its EFs.
class TXMLDFType {
public:
    TXMLDFType(std::string name, std::uint16_t fileId) : name_(std::move(name)), fileId_(fileId) {}

    const std::string& NAME() const { return name_; }
    std::uint16_t FILE_ID() const { return fileId_; }
    void SetNAME(std::string value) { name_ = std::move(value); }
    void SetFILE_ID(std::uint16_t value) { fileId_ = value; }

    TXMLEFTypeList& EFs() { return efs_; }
    const TXMLEFTypeList& EFs() const { return efs_; }
    TXMLEFType* FindEF(std::uint16_t fileId) const { return efs_.FindByFileID(fileId); }
    TXMLVALUEType* FindValue(std::string_view name) const { return efs_.FindValue(name); }

private:
    std::string name_;
    std::uint16_t fileId_ = 0;
    TXMLEFTypeList efs_;
};

using TXMLDFTypeList = TXMLZEMList<TXMLDFType>;

// The root: the EFs common to all cards, the DFs, the reference table of the values that later
// fields take their sizes from, and the DF of the file being walked.
class TXMLMFType {
public:
    TXMLMFType() = default;
    TXMLMFType(const TXMLMFType&) = delete;
    TXMLMFType& operator=(const TXMLMFType&) = delete;

    // The MF of an XML description text. EZEMException when the text is no such document.
    static std::unique_ptr<TXMLMFType> Parse(std::string_view xml);

    TXMLEFTypeList& EFs() { return efs_; }
    const TXMLEFTypeList& EFs() const { return efs_; }
    TXMLDFTypeList& DFs() { return dfs_; }
    const TXMLDFTypeList& DFs() const { return dfs_; }

    // Reference table: names without regard to case; a new text replaces the old one.
    const std::string* FindReference(std::string_view name) const;
    void SetReference(std::string_view name, std::string value);
    const std::vector<std::pair<std::string, std::string>>& References() const {
        return references_;
    }

    std::uint16_t CurrentDF() const { return currentDF_; }
    void SetCurrentDF(std::uint16_t id) { currentDF_ = id; }
    TXMLDFType* FindCurrentDF() const { return dfs_.FindByFileID(currentDF_); }

    // Among the MF's own EFs first, then in the current DF.
    TXMLEFType* FindEF(std::uint16_t fileId) const;
    TXMLVALUEType* FindValue(std::string_view name) const;
    // FindValue(name) at occurrence 0; empty when none.
    std::string GetValueTextByName(std::string_view name) const;

private:
    TXMLEFTypeList efs_;
    TXMLDFTypeList dfs_;
    std::vector<std::pair<std::string, std::string>> references_;
    std::uint16_t currentDF_ = 0;
};

}  // namespace karvelon
