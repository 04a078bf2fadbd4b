#include <gtest/gtest.h>

#include "TestCatalog.h"
#include "db/DbError.h"

namespace norva::db::sqlite::testing {
namespace {

TEST(TranslationCache, ReusesByTextAndDropsTheLeastRecentlyUsed) {
    TestCatalog catalog;
    TranslationCache cache(catalog, 2);
    auto a = cache.get("select chave from norva.clausula_in");
    EXPECT_EQ(cache.get("select chave from norva.clausula_in"), a);
    auto b = cache.get("select numero from norva.clausula_in");
    EXPECT_NE(b, a);
    EXPECT_EQ(cache.get("select chave from norva.clausula_in"), a);  // a is now the most recent
    cache.get("select data from norva.clausula_in");                 // evicts b
    EXPECT_EQ(cache.get("select chave from norva.clausula_in"), a);
    EXPECT_NE(cache.get("select numero from norva.clausula_in"), b);
}

TEST(TranslationCache, ErrorsAndRolePasswordsAreNotKept) {
    TestCatalog catalog;
    TranslationCache cache(catalog);
    EXPECT_THROW(cache.get("select nada from dual"), DbError);
    EXPECT_THROW(cache.get("select nada from dual"), DbError);
    auto role = cache.get("set role norva_user identified by pw");
    EXPECT_NE(cache.get("set role norva_user identified by pw"), role);
}

}  // namespace
}  // namespace norva::db::sqlite::testing
