#include "tools/api-server/ApiStore.h"

#include "tools/api-server/PostgresApiStore.h"
#include "tools/api-server/SqliteApiStore.h"

namespace apiserver {

std::unique_ptr<ApiStore> OpenApiStore(const std::string& location) {
  if (location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0)
    return std::make_unique<PostgresApiStore>(location);
  return std::make_unique<SqliteApiStore>(location);
}

}  // namespace apiserver
