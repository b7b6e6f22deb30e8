#pragma once

class MakroState;

// The registry image of a first run: ten default profiles in two groups.
namespace FirstRunImage {

// Writes the image when the profile key cannot be opened, the index list last;
// a key without values counts as stored profiles. Run inside a registry batch,
// so the image appears whole or not at all.
void WriteIfMissing(MakroState& state);

} // namespace FirstRunImage
