#pragma once
// The help window's two text pages: the introduction to the suite and the
// operating tips, each a list of paragraphs that starts with four spaces.

#include <QString>
#include <QStringList>

namespace velorin {

enum class HelpPage { Introduction, Tips };

namespace HelpPages {

QStringList paragraphs(HelpPage page);
// The page as the text area holds it: every paragraph followed by CR LF.
QString text(HelpPage page);

}  // namespace HelpPages

}  // namespace velorin
