// Writes a complete demo installation into a folder: template sets, skins, samples,
// pictures and help pages.
#pragma once
#include <QString>
#include <string>
#include <vector>

namespace demo {

// The effect names the studio's effect dispatcher knows, in its order.
const std::vector<QString>& EffectNames();

// The index text of a template set: one CR LF terminated line per item, GB18030.
// Throws std::invalid_argument for a name that does not fit the 20-byte name column.
std::string IndexText(const std::vector<QString>& names);

// Generates everything under outDir (created when missing). A picture list already there
// is kept. Throws on any write failure.
void GenerateDemo(const std::string& outDir);

}  // namespace demo
