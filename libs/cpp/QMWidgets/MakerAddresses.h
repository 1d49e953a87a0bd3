#pragma once

// Every address of the maker and of the stores the program links to, kept in
// one place. The maker's own hosts live under reserved example domains.
namespace QMWidgets {
namespace MakerAddresses {

// The maker's domain name and web site.
inline constexpr const char* domain = "halvory.example.com";
inline constexpr const char* site = "http://www.halvory.example.com";

// The web address of the maker of the Qt toolkit, named in the legal notice.
inline constexpr const char* qtSite = "https://www.qt.io";

} // namespace MakerAddresses
} // namespace QMWidgets
