#pragma once
// Serialisable objects of the object space: objects with a space-given ID, stored by class name.
#include <cstdint>
#include <string>

namespace karvelon {

class TObjectSerializableSpace;

// Base of the objects a space keeps and streams. Identity objects: not copyable.
class TObjectSerializable {
public:
    explicit TObjectSerializable(TObjectSerializableSpace* space = nullptr) : ownerSpace_(space) {}
    virtual ~TObjectSerializable();

    TObjectSerializable(const TObjectSerializable&) = delete;
    TObjectSerializable& operator=(const TObjectSerializable&) = delete;

    // Class name under which the object is streamed and created again.
    virtual std::string ClassName() const;

    TObjectSerializableSpace* OwnerSpace() const { return ownerSpace_; }
    std::int32_t ID() const { return id_; }
    void SetID(std::int32_t id) { id_ = id; }

private:
    TObjectSerializableSpace* ownerSpace_ = nullptr;
    std::int32_t id_ = 0;
};

}  // namespace karvelon
