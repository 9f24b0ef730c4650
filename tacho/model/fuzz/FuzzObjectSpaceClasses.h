/*
 * Supplies the serializable node that the object-space fuzz target registers and the seed writer
 * fills, with helpers to register it and to save a whole space to a string. Plain values go
 * through the property table, while the list and the link refer to other objects, so nodes can
 * form graphs, cycles included.
 */
#pragma once
// Classes of the object-space fuzz target: one property of every streamed kind and two tagged
// lists, registered under "TFuzzNode" beside the built-in holder identities.
#include <sstream>
#include <string>
#include <vector>

#include "tacho/model/uZemObjectSpace.h"
#include "tacho/model/zemID1B.h"

namespace karvelon::fuzz {

class TFuzzNode : public TObjectSerializable {
public:
    explicit TFuzzNode(TObjectSerializableSpace* space = nullptr)
        : TObjectSerializable(space), items(space, this, "0001"), link(space, this, "0002") {}
    std::string ClassName() const override { return "TFuzzNode"; }
    static const TPublishedInfo& PublishedInfo() {
        // Built once, on the first call, starting from the base class's table.
        static const TPublishedInfo info =
            TPublishedTable<TFuzzNode>(&TObjectSerializable::PublishedInfo())
                .Field("Text", TPropKind::pkString, &TFuzzNode::text)
                .Field("Number", TPropKind::pkInteger, &TFuzzNode::number)
                .Field("Big", TPropKind::pkInt64, &TFuzzNode::big)
                .Field("Real", TPropKind::pkFloat, &TFuzzNode::real)
                .Field("When", TPropKind::pkDateTime, &TFuzzNode::when)
                .Field("Flag", TPropKind::pkBoolean, &TFuzzNode::flag)
                .Enum("Kind", {"fkOne", "fkTwo", "fkThree"}, &TFuzzNode::kind,
                      [](TFuzzNode& n, int v) { n.kind = v; })
                .Field("Members", TPropKind::pkSet, &TFuzzNode::members)
                .Object("Other")
                .Build();
        return info;
    }
    const TPublishedInfo& Published() const override { return PublishedInfo(); }

    std::string text;
    std::int32_t number = 0;
    std::int64_t big = 0;
    double real = 0;
    TDateTime when = 0;
    bool flag = false;
    int kind = 0;
    // The set is held as text, for example "[fkOne,fkTwo]" in the seeds.
    std::string members;
    TObjectSerializableList items;
    TObjectSerializableLink link;
};

inline void RegisterFuzzClasses() { RegisterSerializableClass<TFuzzNode>("TFuzzNode"); }

// The fuzz target reloads this output and the seed writer stores it, so both work on the format
// SaveToStream writes.
inline std::string SaveSpace(const TObjectSerializableSpace& space) {
    std::ostringstream out;
    space.SaveToStream(out);
    return out.str();
}

}  // namespace karvelon::fuzz
