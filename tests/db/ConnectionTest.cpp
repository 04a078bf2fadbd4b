// Connecting, the hooks around it, and when a connection has to reconnect.
#include <gtest/gtest.h>

#include "FakeDriver.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"

namespace norva::db {
namespace {

// Starts each test with an empty fake server and a closed connection. The after-connect hook runs
// a statement on the very connection being opened; that must not start another open, which the
// hook count would reveal.
class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = &test::resetFakeDatabase();
        conn_.setDriverId(test::kFakeDriverId);
        conn_.setDatabase("PLANT");
        conn_.setUserName("quality");
        conn_.setPassword("s3cret-pw");
        conn_.setAfterConnect([this](Connection& c) {
            ++afterConnects_;
            Query q(&c);
            q.setText("BEGIN NORVA.SET_NLS_PARAMETERS; END;");
            q.execSQL();
        });
    }

    void runQuery() {
        Query q(&conn_);
        q.setText("SELECT 1 FROM DUAL");
        q.open();
    }

    test::FakeDatabase* db_ = nullptr;
    Connection conn_;
    int afterConnects_ = 0;
};

TEST_F(ConnectionTest, OpensWithItsParamsAndRunsTheSessionSetUp) {
    conn_.open();
    EXPECT_TRUE(conn_.connected());
    EXPECT_EQ(db_->connects, 1);
    // The name is written in lower case on purpose: parameters are found whatever their spelling.
    EXPECT_EQ(db_->lastConnectParams.get("user_name"), "quality");
    EXPECT_EQ(afterConnects_, 1);
    ASSERT_EQ(db_->executes.size(), 1u);
    conn_.open();  // already open: nothing runs again
    EXPECT_EQ(db_->connects, 1);
    EXPECT_EQ(afterConnects_, 1);
}

TEST_F(ConnectionTest, AQueryOpensTheConnectionOnDemand) {
    runQuery();
    EXPECT_TRUE(conn_.connected());
    EXPECT_EQ(afterConnects_, 1);
    ASSERT_EQ(db_->queries.size(), 1u);
}

TEST_F(ConnectionTest, ChangingAParamClosesAndTheNextUseReconnects) {
    conn_.open();
    // The change closes the session at once, but connecting again waits for the next use, so
    // several parameters can be set at the cost of one reconnect.
    conn_.setParam("DEFAULT COMPANY", "12");
    EXPECT_FALSE(conn_.connected());
    runQuery();
    EXPECT_EQ(db_->connects, 2);
    EXPECT_EQ(afterConnects_, 2);
    EXPECT_EQ(db_->lastConnectParams.get("default company"), "12");

    conn_.setParam("default company", "12");  // same value, other spelling
    EXPECT_TRUE(conn_.connected());
    conn_.setPassword("other");
    EXPECT_FALSE(conn_.connected());
}

TEST_F(ConnectionTest, FailingSessionSetUpLeavesTheConnectionClosed) {
    // The driver has already connected when the hook throws, so open() has to close the session
    // again instead of leaving it half set up.
    conn_.setAfterConnect([](Connection&) { throw DbError(1924, "role 'NORVA_USER' not granted"); });
    try {
        conn_.open();
        FAIL() << "open should fail";
    } catch (const DbError& e) {
        EXPECT_EQ(e.oraCode(), 1924);
    }
    EXPECT_FALSE(conn_.connected());
    conn_.setAfterConnect(nullptr);
    EXPECT_NO_THROW(conn_.open());
    // Two, because the failed attempt had reached the server as well.
    EXPECT_EQ(db_->connects, 2);
}

TEST_F(ConnectionTest, BeforeConnectMayAdjustParams) {
    // The hook runs before the parameters are handed over, so its change takes effect in this same
    // open().
    conn_.setBeforeConnect([](Connection& c) { c.setParam("EnableBCD", "False"); });
    conn_.open();
    EXPECT_TRUE(conn_.connected());
    EXPECT_EQ(db_->lastConnectParams.get("EnableBCD"), "False");
}

TEST_F(ConnectionTest, ErrorsNeverShowThePassword) {
    db_->failCode = 1017;
    // The server's own text contains the password, so it has to be removed before the error
    // reaches the caller.
    db_->failMessage = "invalid username/password for quality/s3cret-pw@PLANT";
    try {
        conn_.open();
        FAIL() << "open should fail";
    } catch (const DbError& e) {
        EXPECT_EQ(e.oraCode(), 1017);
        EXPECT_EQ(std::string(e.what()).find("s3cret-pw"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(conn_.connected());
    EXPECT_EQ(afterConnects_, 0);
}

TEST_F(ConnectionTest, UnknownDriverIsAClearError) {
    conn_.setDriverId("Nope");
    try {
        conn_.open();
        FAIL() << "open should fail";
    } catch (const DbError& e) {
        // Code 0 marks an error that did not come from the server.
        EXPECT_EQ(e.oraCode(), 0);
        EXPECT_NE(std::string(e.what()).find("Nope"), std::string::npos);
    }
}

TEST_F(ConnectionTest, ReconnectsWhenTheServerIsGone) {
    runQuery();
    // The connection still counts as open here; the next query has to notice the loss, reconnect
    // and run the hook again, or the new session would lack its settings.
    db_->alive = false;
    runQuery();
    EXPECT_EQ(db_->connects, 2);
    EXPECT_EQ(afterConnects_, 2);
}

}  // namespace
}  // namespace norva::db
