/*
 * Turns the search form's texts into SQL text plus a list of values bound in placeholder order.
 * The local Conditions builder appends each clause with its joining word and records its value at
 * the same time, which keeps the text and the value list aligned. A date criterion that does not
 * read as a day ends the build early with fault set and sql left empty. Callers must therefore
 * check fault before they run the query.
 */
#include "patients/PatientSearch.h"

#include "platform/TextUtil.h"

namespace patientsearch {

namespace {

// Conditions joined by "where " then "and ", each ending with a blank.
class Conditions {
public:
    // start is text placed before the first condition. separator is the word put before the first
    // condition added, and it becomes "and " after that. evaluations passes "and " because its own
    // where clause is already written.
    explicit Conditions(QString start = QString(), QString separator = QStringLiteral("where "))
        : text_(std::move(start)), separator_(std::move(separator))
    {
    }
    void add(const QString& condition, const QVariant& value)
    {
        // With the defaults, adding Nom then Prenom gives "where Nom like ? and Prenom like ? ",
        // with the two values in that order.
        text_ += separator_ + condition + QLatin1Char(' ');
        params_.append(value);
        separator_ = QStringLiteral("and ");
    }
    void addPrefix(const QString& column, const QString& typed)
    {
        // An empty field adds neither a clause nor a value, so the placeholders and params stay
        // matched.
        if (!typed.isEmpty()) add(column + QStringLiteral(" like ?"), typed + QLatin1Char('%'));
    }
    const QString& text() const { return text_; }
    const QVariantList& params() const { return params_; }

private:
    QString text_;
    QString separator_;
    QVariantList params_;
};

}  // namespace

QString storedDate(const QDate& date) { return platform::sqlDate(date) + QStringLiteral(" 00:00:00"); }

Query patients(const Criteria& c)
{
    Query query;
    const bool byEvaluation = !c.evaluateur.isEmpty() || !c.dateEvaluation.isEmpty();
    // With an evaluation criterion, the join to Grilles is written before any condition, so every
    // condition after it is joined by "and ".
    Conditions where =
        byEvaluation ? Conditions(QStringLiteral(",Grilles where IDPatient=IDPat "), QStringLiteral("and "))
                     : Conditions();
    where.addPrefix(QStringLiteral("Evaluateur"), c.evaluateur);
    if (!c.dateEvaluation.isEmpty()) {
        const auto date = platform::readTypedDate(c.dateEvaluation);
        if (!date) {
            query.fault = Fault::DateEvaluation;
            return query;
        }
        where.add(QStringLiteral("Dateevaluation = ?"), storedDate(*date));
    }
    where.addPrefix(QStringLiteral("Nom"), c.nom);
    where.addPrefix(QStringLiteral("Prenom"), c.prenom);
    where.addPrefix(QStringLiteral("Adresse"), c.adresse);
    where.addPrefix(QStringLiteral("Dossier"), c.dossier);
    // The field takes digits only, so the text always reads as a number.
    if (!c.age.isEmpty()) where.add(QStringLiteral("Age = ?"), c.age.toLongLong());
    if (!c.dateNaissance.isEmpty()) {
        const auto date = platform::readTypedDate(c.dateNaissance);
        if (!date) {
            query.fault = Fault::DateNaissance;
            return query;
        }
        where.add(QStringLiteral("datenaissance = ?"), storedDate(*date));
    }
    // distinct keeps one row per patient when the join to Grilles yields several matching
    // evaluations. With no criteria, where.text() is empty and every patient is selected.
    query.sql =
        QStringLiteral("select distinct IDPat,Nom,Prenom,DateNaissance,Adresse,Dossier,Age from Patients ") +
        where.text() + QStringLiteral(" order by Nom");
    query.params = where.params();
    return query;
}

QString evaluationCounts()
{
    return QStringLiteral("select IDPatient, count(*) from Grilles group by IDPatient");
}

bool narrows(const Criteria& c)
{
    for (const QString* typed : {&c.evaluateur, &c.dateEvaluation, &c.nom, &c.prenom, &c.adresse, &c.dossier,
                                 &c.age, &c.dateNaissance})
        if (!typed->isEmpty()) return true;
    return false;
}

Query evaluationCountsOf(const std::vector<qint64>& ids)
{
    // The ids travel as one bound JSON array; each is looked up on its own, so the cost
    // follows the length of the list, not the size of the file.
    QString array;
    // Only a size hint of about eight characters per id plus the brackets; a longer id just makes
    // the string grow.
    array.reserve(qsizetype(ids.size()) * 8 + 2);
    array += QLatin1Char('[');
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) array += QLatin1Char(',');
        array += QString::number(ids[i]);
    }
    array += QLatin1Char(']');
    Query query;
    // json_each yields one row per array element, with key as its position from 0 and value as the
    // id. The caller therefore maps each count back by position, and an id listed twice gets a row
    // for each occurrence.
    query.sql = QStringLiteral(
        "select j.key, (select count(*) from Grilles where IDPatient = j.value) from json_each(?) j");
    query.params = {array};
    return query;
}

Query patient(qint64 idPat)
{
    Query query;
    query.sql = QStringLiteral(
        "select Nom, Prenom, Adresse, Dossier, DateNaissance, Age from Patients where IDPat = ?");
    query.params = {idPat};
    return query;
}

Query evaluations(qint64 idPat, const QString& evaluateur, const QString& dateEvaluation)
{
    Query query;
    Conditions where(QString(), QStringLiteral("and "));
    where.addPrefix(QStringLiteral("Evaluateur"), evaluateur);
    if (!dateEvaluation.isEmpty()) {
        const auto date = platform::readTypedDate(dateEvaluation);
        if (!date) {
            query.fault = Fault::DateEvaluation;
            return query;
        }
        where.add(QStringLiteral("Dateevaluation = ?"), storedDate(*date));
    }
    query.sql = QStringLiteral(
                    "select IDGrille, Evaluateur, DateEvaluation, GIR, GIRLettre from Grilles "
                    "where IDPatient = ? ") +
                where.text() + QStringLiteral("order by DateEvaluation");
    // The patient id binds to the first placeholder in the text, so it must come before the
    // criteria values.
    query.params = QVariantList{idPat} + where.params();
    return query;
}

}  // namespace patientsearch
