#pragma once

#include <cstdint>
#include <string>

namespace platform::print {

// An installed printer as the system lists it.
struct PrinterInfo {
    std::string DeviceName;
    std::string DriverName;
    std::string Port;

    bool operator==(const PrinterInfo&) const = default;
};

// Device-mode codes of the settings below.
enum PrinterConstants : int16_t {
    vbPRORPortrait = 1,
    vbPRORLandscape = 2,
    vbPRCMMonochrome = 1,
    vbPRCMColor = 2,
    vbPRDPSimplex = 1,
    vbPRDPVertical = 2,
    vbPRDPHorizontal = 3,
    vbPRPSLetter = 1,
    vbPRPSLegal = 5,
    vbPRPSA3 = 8,
    vbPRPSA4 = 9,
    vbPRPSA5 = 11,
    vbPRBNAuto = 7,
    vbPRPQDraft = -1,
    vbPRPQLow = -2,
    vbPRPQMedium = -3,
    vbPRPQHigh = -4,
};

// The settings of a printer selection that a job prints with.
struct PrinterSettings {
    int16_t Orientation = vbPRORPortrait;
    int16_t PaperSize = vbPRPSA4;
    int16_t Copies = 1;
    int16_t PaperBin = vbPRBNAuto;
    int16_t ColorMode = vbPRCMColor;
    int16_t Duplex = vbPRDPSimplex;
    // A negative quality code or dots per inch.
    int16_t PrintQuality = vbPRPQHigh;

    bool operator==(const PrinterSettings&) const = default;
};

// One printer with its settings: what "the current printer" is.
struct PrinterSelection {
    PrinterInfo Info;
    PrinterSettings Settings;

    bool operator==(const PrinterSelection&) const = default;
};

} // namespace platform::print
