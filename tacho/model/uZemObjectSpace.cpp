#include "tacho/model/uZemObjectSpace.h"

namespace karvelon {

TObjectSerializable::~TObjectSerializable() = default;

std::string TObjectSerializable::ClassName() const { return "TObjectSerializable"; }

}  // namespace karvelon
