/*
 * Builds the name for the next capture from the current profile's fields and, for a numbered name,
 * moves the profile's counter on and stores it.
 */
#include "app/foundation/ModHelperFuctions.h"
#include "app/profiles/ModMakros.h"
#include "app/writers/ModSaveFiles.h"
#include "app/writers/ReportedCall.h"
#include "platform/core/CheckedArithmetic.h"

namespace ModSaveFiles {

std::string GetTimeDate(const WritersState& state)
{
    return platform::core::formatDateTime(state.Now(), "yyyy_MM_dd_HH_mm_ss");
}

std::string CreateFilename(WritersState& state)
{
    clsMakro& makro = *state.makros.CurrentMakro;
    long location = 10;
    return reported("CreateFilename", location, [&] {
        const bool numbered = makro.FileNameWithNumber == 1;
        const int32_t number = makro.FileNameNumber;
        std::string name = makro.Filename;
        location = 20;
        // With base name "shot" and number 7 this gives "shot7", or a zero-padded form from
        // ZeroPad.
        if (numbered)
            name = makro.Filename
                + (makro.FileNameWithZeros == 1 ? ModHelperFuctions::ZeroPad(number, makro.FileNameZerosCount)
                                                : std::to_string(number));
        location = 30;
        // The stamp replaces a numbered name instead of extending it, yet the counter below still
        // advances.
        if (makro.FileNameWithDate == 1)
            name = makro.Filename + "_" + GetTimeDate(state);
        location = 40;
        // The number advances only once the name is made, so that a failure
        // never stores a number whose file was not written.
        if (numbered) {
            // The sum is made in 64 bits and checked before the assignment, so an overflow leaves
            // the field untouched.
            makro.FileNameNumber = platform::core::checkedLong(int64_t { number } + 1);
            location = 50;
            ModMakros::SaveMakro(state.makros, makro.Index);
        }
        return name;
    });
}

} // namespace ModSaveFiles
