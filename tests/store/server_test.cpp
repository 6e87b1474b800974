#include "store/datasource.h"
#include "store/engine.h"
#include "store/postgres.h"
#include "store/sqltexts.h"
#include "support/coretest.h"
#include "support/errorof.h"
#include "support/nights.h"
#include "support/testdb.h"
#include "timekeeping/hours.h"

#include <QTimeZone>
#include <QUrl>
#include <gtest/gtest.h>

using namespace pelmar;
using test::errorOf;

namespace {

// A password in a URI is never shown, in the URI or alone, even where libpq
// quotes a URI it could not read.
TEST(ServerLocationTest, MessagesNeverShowThePassword)
{
    const std::pair<QString, QString> shown[] = {
        {"postgresql://bob:s3cret@db.example.com/pelmar", "postgresql://bob:***@db.example.com/pelmar"},
        {"postgres://bob:s3:cr@t@db/pelmar?sslmode=verify-full",
         "postgres://bob:***@t@db/pelmar?sslmode=verify-full"},
        {"postgresql://db/pelmar?user=bob&password=s3cret&sslmode=require",
         "postgresql://db/pelmar?user=bob&password=***&sslmode=require"},
        {"postgresql://bob@db/pelmar", "postgresql://bob@db/pelmar"},
        {"postgresql://?service=pelmar", "postgresql://?service=pelmar"},
        {"/srv/pass:word@host", "/srv/pass:word@host"},
    };
    for (const auto& [uri, expected] : shown)
        EXPECT_EQ(sql::shownLocation(uri), expected);

    const QString malformed[] = {
        "postgresql://bob:s3cret@[::1/pelmar",     // quoted whole
        "postgresql://bob:s3%zzcret@db/pelmar",    // the password quoted alone
        "postgresql://bob:s3%63ret@db/pelmar?x=1", // decoded
        "postgresql://db/pelmar?password=s3cr%zzet",
        "postgresql://bob:s3cret@127.0.0.1:1/pelmar?connect_timeout=2",
    };
    for (const QString& uri : malformed) {
        SCOPED_TRACE(uri.toStdString());
        try {
            Database::open(uri);
            ADD_FAILURE() << "opened";
        } catch (const RunError& e) {
            EXPECT_EQ(e.number(), err::ServerConnectionFailed);
            EXPECT_FALSE(e.description().contains("s3")) << e.description().toStdString();
        }
    }
}

// What only a server does: connections that fail or get lost.
class ServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!test::serverAvailable())
            GTEST_SKIP() << "no test server: set PELMAR_TEST_SERVER, or run scripts/test.sh";
        db.emplace(test::Backend::Server);
        db->addEmployee(7, "Sample Employee", "pw");
    }

    std::optional<test::TestDb> db;
};

TEST_F(ServerTest, AServerThatCannotBeUsedSaysWhyInLibpqsWords)
{
    QUrl port(db->path()), password(port), name(port);
    port.setPort(1); // nothing listens there
    password.setPassword("wrong");
    name.setPath("/no_such_database");
    const std::pair<QUrl, const char*> cases[] = {
        {port, "refused"}, {password, "password authentication failed"}, {name, "does not exist"}};
    for (const auto& [location, words] : cases) {
        SCOPED_TRACE(location.toString().toStdString());
        try {
            Database::open(location.toString());
            ADD_FAILURE() << "opened";
        } catch (const RunError& e) {
            EXPECT_EQ(e.number(), err::ServerConnectionFailed);
            EXPECT_TRUE(e.description().contains(words)) << e.description().toStdString();
            EXPECT_FALSE(e.description().contains("wrong"));
        }
    }
}

// A connection lost between actions fails the action that meets it; the next
// one connects again, for databases and for a data source's recordset alike.
TEST_F(ServerTest, TheActionAfterALostConnectionConnectsAgain)
{
    for (int i = 0; i < 100; ++i)
        db->addTime(7, 46000 + i, 0.25);
    DataSource source(db->path(), sqltexts::AllTimeRecords);
    source.refresh();
    std::unique_ptr<Database> database = Database::open(db->path());
    // As a server restart or a dropped network would.
    db->exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
             "WHERE datname = current_database() AND pid <> pg_backend_pid()");
    EXPECT_EQ(errorOf([&] { database->openRecordset(sqltexts::CurrentEmployees); }), err::ServerCallFailed);
    EXPECT_EQ(Database::open(db->path())->openRecordset(sqltexts::CurrentEmployees)->recordCount(), 1);
    EXPECT_EQ(database->execute("UPDATE [Time] SET Thours = 1"), 100);
    ASSERT_TRUE(source.recordset().moveTo(99));
    EXPECT_DOUBLE_EQ(source.recordset().field("Tdate").toDouble(), 46000);
}

// The server pays a closed shift by the program's own rule, in the zone its
// connection names.
TEST_F(ServerTest, TheServerPaysANightAsTheProgramDoes)
{
    const std::shared_ptr<sql::PgSession> server = sql::PgSession::connect(db->path());
    server->exec("SET TimeZone = 'America/New_York'");
    const QTimeZone zone("America/New_York");
    for (const test::Night& n : test::nights()) {
        SCOPED_TRACE(n.what);
        const double in = test::hm(n.inHour, n.inMinute), out = test::hm(n.outHour, n.outMinute);
        sql::PgResultHandle r = server->run("SELECT pelmar_hours($1, $2, $3)",
                                            {Value::number(n.date), Value::number(in), Value::number(out)});
        EXPECT_EQ(QByteArray(PQgetvalue(r.get(), 0, 0)).toDouble(), n.hours);
        EXPECT_EQ(shiftHours(zone, Value::date(n.date), Value::date(in), Value::date(out)).toDouble(),
                  n.hours);
    }
}

} // namespace
