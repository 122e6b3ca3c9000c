#pragma once

#include <QString>
#include <optional>

namespace files {
class Database;
}  // namespace files

// The patient database's two tables: how they are made, and whether a file found on disk
// holds what the program reads and writes. No window here.
namespace databaseschema {

// Each makes its table only where it is missing.
extern const QString createPatients;
extern const QString createGrilles;
// The index that lists one patient's evaluations without reading the others: the only
// object the program adds to a file beside the two tables.
extern const QString patientIndexName;
extern const QString createPatientIndex;

// What keeps the program from using the file, in French, or none.
// A missing table or column (extra ones are allowed), a key that is not the row id, or a column
// whose declared type would change what the program writes in it:
std::optional<QString> tableProblem(files::Database& db);
// A file that cannot be written (call it with no transaction open):
std::optional<QString> writeProblem(files::Database& db);

// Makes the patient index when the file lacks it, in a transaction of its own; a file
// that has it is not written. False, with the database's error, when it could not be made.
bool ensurePatientIndex(files::Database& db);

}  // namespace databaseschema
