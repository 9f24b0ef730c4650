/*
 * Checks that a module is created by the maker registered for its mode, with null before
 * registration and the mode unknown again after removal.
 */
#include "engine/frame/uZemModuleFactory.h"

#include <gtest/gtest.h>

namespace karvelon::test_uZemModuleFactory {
namespace {

class NullModule : public TZemModuleInfractionBase {};

TEST(ModuleFactory, CreatesTheModuleRegisteredForAMode) {
    const ModuleInfractionRegistrationGuard registration(97);
    EXPECT_EQ(CreateModuleInfraction(97), nullptr);
    RegisterModuleInfraction(97, [] { return std::make_unique<NullModule>(); });
    EXPECT_TRUE(IsModuleInfractionRegistered(97));
    auto module = CreateModuleInfraction(97);
    // Casting a null pointer gives null, so this also fails when nothing was created.
    EXPECT_NE(dynamic_cast<NullModule*>(module.get()), nullptr);
    UnregisterModuleInfraction(97);
    EXPECT_FALSE(IsModuleInfractionRegistered(97));
}

}  // namespace
}  // namespace karvelon::test_uZemModuleFactory
