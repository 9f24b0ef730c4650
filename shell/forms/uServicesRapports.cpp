#include "shell/forms/uServicesRapports.h"

namespace karvelon {

namespace {
IServicesRapports* gServices = nullptr;
}  // namespace

IServicesRapports::~IServicesRapports() = default;

IServicesRapports* GetServicesRapports() { return gServices; }

void SetServicesRapports(IServicesRapports* services) { gServices = services; }

}  // namespace karvelon
