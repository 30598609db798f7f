// The teacher's tools report in English on the command line; the lab says the same in Russian.
#pragma once

#include <string>

#include <QString>

namespace lab {

// A message of the tools' core ("cannot open strategy file 'x.txt': Permission denied") in
// Russian. A message of a kind this does not know is kept as it is, so that nothing is lost.
QString RussianMessage(const std::string& message);
// A reason the system gives ("Permission denied") in Russian; one it does not know as it is.
QString RussianReason(const QString& reason);

}  // namespace lab
