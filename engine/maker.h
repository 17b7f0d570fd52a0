// The maker's web host, support address and years of publication, shown in
// the help and About texts and used by the web links. Each is written here
// once; every text and address that names the maker is built from these.
#pragma once

inline constexpr char MAKER_HOST[] = "www.example.com";
inline constexpr char MAKER_SUPPORT_ADDRESS[] = "support@example.com";
inline constexpr char MAKER_YEARS[] = "2026";
// The results contest's script on the maker's host.
inline constexpr char MAKER_CONTEST_PATH[] = "/cgi-bin/gameres.pl";
