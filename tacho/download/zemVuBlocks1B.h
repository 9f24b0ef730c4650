#pragma once
// Identifiers and fixed sizes of the blocks of an Annex 1B vehicle-unit transfer, shared by the
// reader, the integrity walk and the signature checks.
#include <cstddef>
#include <cstdint>

namespace karvelon {

constexpr std::uint16_t kVuOverview = 0x7601;
constexpr std::uint16_t kVuActivities = 0x7602;
constexpr std::uint16_t kVuEventsFaults = 0x7603;
constexpr std::uint16_t kVuDetailedSpeed = 0x7604;
constexpr std::uint16_t kVuTechnicalData = 0x7605;
constexpr std::uint16_t kVuCardDownload = 0x7606;
// The overview's two certificates, filed as entries of their own.
constexpr std::uint16_t kVuMemberStateCertificate = 0x7700;
constexpr std::uint16_t kVuCertificate = 0x7800;

constexpr std::size_t kVuCertificateSize = 194;
constexpr std::size_t kVuSignatureSize = 128;

}  // namespace karvelon
