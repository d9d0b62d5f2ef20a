// Adds the certificate authority in the PEM file given as the only argument
// to the current user's trusted roots, so that the Windows program under test
// trusts the stand-in support site as it would any site. Run only in the
// tests' own Wine prefix.
// clang-format off
#include <windows.h>  // first: the header below builds on it
// clang-format on
#include <wincrypt.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  std::ifstream in(argv[1], std::ios::binary);
  const std::string pem((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DWORD size = 0;
  if (pem.empty() || !CryptStringToBinaryA(pem.c_str(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER,
                                           nullptr, &size, nullptr, nullptr)) {
    std::fprintf(stderr, "no certificate in the file\n");
    return 1;
  }
  std::vector<BYTE> der(size);
  CryptStringToBinaryA(pem.c_str(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER, der.data(), &size,
                       nullptr, nullptr);
  const HCERTSTORE root = CertOpenSystemStoreW(0, L"ROOT");
  if (!root) return 1;
  const BOOL added = CertAddEncodedCertificateToStore(root, X509_ASN_ENCODING, der.data(), size,
                                                      CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
  CertCloseStore(root, 0);
  if (!added) {
    std::fprintf(stderr, "certificate not added: %lu\n", GetLastError());
    return 1;
  }
  return 0;
}
