#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "report/ReportError.h"
#include "report/TableFiles.h"

namespace norva::report {
namespace {

QString write(QTemporaryDir& dir, const QString& name, const QByteArray& content) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(content);
    return path;
}

TEST(TableFiles, ValuesAreTypedFromTheirText) {
    struct Case {
        const char* text;
        QVariant expected;
    };
    const Case cases[] = {
        {"42", QVariant(qlonglong(42))},
        {"-7", QVariant(qlonglong(-7))},
        {"5.80", QVariant(5.8)},
        {"2024-03-05", QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0)))},
        {"2024-03-05T13:04:05", QVariant(QDateTime(QDate(2024, 3, 5), QTime(13, 4, 5)))},
        {"2024-02-30", QVariant(QString("2024-02-30"))},
        {"5,80", QVariant(QString("5,80"))},
        {"CAMARA 01", QVariant(QString("CAMARA 01"))},
    };
    for (const Case& c : cases) EXPECT_EQ(typedValue(c.text), c.expected) << c.text;
}

TEST(TableFiles, CsvWithQuotesSeparatorsAndNulls) {
    QTemporaryDir dir;
    const QString path = write(dir, "t.csv", "\xEF\xBB\xBFID;NAME;PH\r\n1;\"A; \"\"quoted\"\"\nname\";5.5\r\n2;;\r\n");
    auto rows = readTableFile(path);
    EXPECT_EQ(rows->fieldNames(), (QStringList{"ID", "NAME", "PH"}));
    ASSERT_EQ(rows->recordCount(), 2);
    rows->first();
    EXPECT_EQ(rows->value("name").toString(), "A; \"quoted\"\nname");
    EXPECT_EQ(rows->value("PH").toDouble(), 5.5);
    rows->next();
    EXPECT_FALSE(rows->value("NAME").isValid());
    EXPECT_EQ(rows->value("ID").toLongLong(), 2);
}

TEST(TableFiles, JsonListOfObjects) {
    QTemporaryDir dir;
    auto rows = readTableFile(write(dir, "t.json", R"([{"B": 1, "A": "x"}, {"A": null, "C": 2.5}])"));
    EXPECT_EQ(rows->fieldNames(), (QStringList{"A", "B", "C"}));
    rows->first();
    EXPECT_EQ(rows->value("B").toLongLong(), 1);
    EXPECT_FALSE(rows->value("C").isValid());
    rows->next();
    EXPECT_EQ(rows->value("C").toDouble(), 2.5);
}

TEST(TableFiles, BrokenFilesAreRefusedWithTheirPlace) {
    QTemporaryDir dir;
    struct Case {
        QString path;
        const char* mentions;
    };
    const Case cases[] = {
        {write(dir, "a.csv", "A,B\n1,2\n3\n"), "record 3 has 1 fields"},
        {write(dir, "b.csv", "A,B\n1,\"open\n2,3\n"), "line 2: a quote is never closed"},
        {write(dir, "c.json", "[{\"A\": 1},\n{\"A\": ]"), "line 2"},
        {write(dir, "d.json", "{\"A\": 1}"), "list of objects"},
        {write(dir, "e.txt", "A\n1\n"), ".csv or .json"},
        {dir.filePath("missing.csv"), "cannot read"},
    };
    for (const Case& c : cases) {
        try {
            readTableFile(c.path);
            ADD_FAILURE() << c.path.toStdString();
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(c.mentions)) << e.what();
            EXPECT_TRUE(e.message().contains(c.path)) << e.what();
        }
    }
}

}  // namespace
}  // namespace norva::report
