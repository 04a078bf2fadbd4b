#include <gtest/gtest.h>

#include <string>

#include "NotDumped.h"
#include "db/Driver.h"
#include "db/Secret.h"

namespace norva::db {
namespace {

using test::notDumped;

bool allZero(const char* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (bytes[i] != 0) return false;
    return true;
}

// A string that once held a longer value keeps that value's tail in its
// buffer: the wipe must reach it, not only the present size.
TEST(SecretTest, WipeClearsTheWholeBufferOfAString) {
    std::string text(100, 'p');
    text = "short";
    const char* buffer = text.data();
    const size_t capacity = text.capacity();
    ASSERT_GE(capacity, 100u);
    wipe(text);
    EXPECT_TRUE(text.empty());
    ASSERT_EQ(text.data(), buffer) << "the buffer is kept, so what it holds can be looked at";
    EXPECT_TRUE(allZero(buffer, capacity));
}

TEST(SecretTest, ASecretLivesInPagesThatAreNotDumped) {
    const std::string ordinary(100, 'o');
    EXPECT_FALSE(notDumped(ordinary.data())) << "ordinary pages are dumped; the check must tell them apart";
    Secret password("Se1redo#Longo-e-mais");
    ASSERT_NE(password.storage(), nullptr);
    EXPECT_EQ(password, "Se1redo#Longo-e-mais");
    EXPECT_TRUE(notDumped(password.storage()));

    const Secret copy = password;
    EXPECT_NE(copy.storage(), password.storage());
    EXPECT_TRUE(notDumped(copy.storage()));
    EXPECT_EQ(copy, "Se1redo#Longo-e-mais");

    Secret moved = std::move(password);
    EXPECT_TRUE(password.empty());
    EXPECT_EQ(password.storage(), nullptr);
    EXPECT_EQ(moved, "Se1redo#Longo-e-mais");
}

TEST(SecretTest, AShorterValueLeavesNothingOfTheLongerOne) {
    Secret secret("abcdefghijklmnopqrstuvwxyz");
    const char* pages = secret.storage();
    secret = "xy";
    ASSERT_EQ(secret.storage(), pages) << "the same pages are reused";
    EXPECT_EQ(secret, "xy");
    EXPECT_TRUE(allZero(pages + 2, secret.capacity() - 2));
}

// The connection keeps the password as long as it may reconnect: in a
// Secret of its parameters, not in the ordinary list.
TEST(SecretTest, ConnectionParametersKeepPasswordsAsSecrets) {
    ConnectionParams params;
    params.set(ConnectionParams::kUserName, "OPERADOR");
    params.set("PASSWORD", "senha-do-operador");
    params.set("ROLE_PASSWORD", "PAPEL1");
    EXPECT_EQ(params.secret(ConnectionParams::kUserName), nullptr);
    for (const char* name : {"password", "Role_Password"}) {
        SCOPED_TRACE(name);
        const Secret* secret = params.secret(name);
        ASSERT_NE(secret, nullptr);
        EXPECT_TRUE(notDumped(secret->storage()));
    }
    EXPECT_EQ(params.get("Password"), "senha-do-operador");
    EXPECT_EQ(params.view("PASSWORD"), "senha-do-operador");

    ConnectionParams same = params;
    EXPECT_TRUE(same == params);
    same.set("password", "outra");
    EXPECT_FALSE(same == params) << "a different password is a different connection";
}

}  // namespace
}  // namespace norva::db
