#pragma once
// A drawing's name as people read it, from its file name.

#include <QString>

// The stem as the saved pictures take it: "03-casa.swf" gives "casa"; the ordering prefix goes,
// characters no file system takes become blanks; "disegno" when nothing is left.
QString drawingTitle(const QString &drawingFile);
// The same, read aloud: "01-sole-grande.swf" gives "sole grande".
QString spokenDrawingName(const QString &drawingFile);
