#include "noteeditor/JianpuSheet.h"

namespace velorin {

void markHeldSyllables(JianpuSheet &sheet)
{
    for (JianpuPart &part : sheet.parts) {
        std::vector<JianpuNote *> notes;
        for (JianpuBar &bar : part.bars)
            for (JianpuNote &n : bar.notes) {
                n.holdsLyric.assign(std::size_t(sheet.verses), false);
                notes.push_back(&n);
            }
        for (int verse = 0; verse < sheet.verses; ++verse) {
            auto syllableAt = [verse](const JianpuNote *n) {
                return verse < n->lyrics.size() && !n->lyrics[verse].isEmpty();
            };
            // After the verse's last syllable nothing is held: a shorter verse just ends there.
            std::size_t last = 0;
            for (std::size_t k = 0; k < notes.size(); ++k)
                if (syllableAt(notes[k]))
                    last = k;
            std::size_t i = 0;
            while (i < notes.size()) {
                if (!syllableAt(notes[i])) {
                    ++i;
                    continue;
                }
                // The notes up to the next syllable or rest.
                std::size_t j = i + 1;
                bool struck = false;  // a note struck anew, not only a tie's continuation
                while (j < notes.size() && !notes[j]->isRest() && !syllableAt(notes[j])) {
                    struck = struck || !notes[j - 1]->tieToNext;
                    ++j;
                }
                if (struck && j <= last)
                    for (std::size_t k = i + 1; k < j; ++k)
                        notes[k]->holdsLyric[std::size_t(verse)] = true;
                i = j;
            }
        }
    }
}

}  // namespace velorin
