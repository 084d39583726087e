// Start-up of libtomcrypt for the layer: the maths back end (libtommath), and the cipher, hash and
// generator it uses, registered once per process.
#pragma once

namespace rtnet {

class CryptoLibrary {
public:
    static void Start();
    static int AesIndex();
    static int Sha256Index();
    static int YarrowIndex();
};

}  // namespace rtnet
