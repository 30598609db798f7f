// The teacher's guide, in Russian, opened from the lab's help menu.
#pragma once

#include <QString>

class QWidget;

namespace lab {

// Where the guide is: installed under the same prefix as the program (share/doc/tarnova), or in
// the source tree beside a program that has not been installed. Empty when it is in neither.
QString TeacherGuidePath();

// Shows the guide in a window of its own; a guide that is missing or cannot be read is said so.
void ShowTeacherGuide(QWidget* parent);

}  // namespace lab
