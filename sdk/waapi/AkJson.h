#pragma once
// The JSON tree of a WAAPI message: a map (members ordered by key), an array, one scalar, or
// empty. Built from key/node pairs, lists of nodes and scalars; read by key, where a missing
// key (or a node that is no map) reads as a shared empty node.
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

#include "sdk/waapi/AkVariant.h"

namespace AK {
namespace WwiseAuthoringAPI {

template <class TValue, class TKey>
class AkJsonBase {
 public:
  enum class Type { Map, Array, Variant, Empty };
  using Map = std::map<TKey, AkJsonBase>;
  using Array = std::vector<AkJsonBase>;

  AkJsonBase() = default;
  explicit AkJsonBase(Type type) : type_(type) {}
  AkJsonBase(TValue value) : type_(Type::Variant), variant_(std::move(value)) {}
  AkJsonBase(Map map) : type_(Type::Map), map_(std::move(map)) {}
  AkJsonBase(Array array) : type_(Type::Array), array_(std::move(array)) {}

  static AkJsonBase MakeMap(std::initializer_list<typename Map::value_type> members) {
    return AkJsonBase(Map(members));
  }
  static AkJsonBase MakeArray(std::initializer_list<AkJsonBase> items) { return AkJsonBase(Array(items)); }

  Type GetType() const { return type_; }
  bool IsMap() const { return type_ == Type::Map; }
  bool IsArray() const { return type_ == Type::Array; }
  bool IsVariant() const { return type_ == Type::Variant; }
  bool IsEmpty() const { return type_ == Type::Empty; }

  bool HasKey(const TKey& key) const { return type_ == Type::Map && map_.find(key) != map_.end(); }

  // Read by key: a missing key, or a node that is no map, gives the shared empty node.
  const AkJsonBase& operator[](const TKey& key) const {
    if (type_ == Type::Map) {
      auto it = map_.find(key);
      if (it != map_.end()) return it->second;
    }
    return EmptyNode();
  }

  // Accessors of the held form. On a node of another form they give an empty container
  // (or the none scalar), so a reader never needs to check before looking.
  const Map& GetMap() const { return type_ == Type::Map ? map_ : EmptyNode().map_; }
  const Array& GetArray() const { return type_ == Type::Array ? array_ : EmptyNode().array_; }
  const TValue& GetVariant() const { return type_ == Type::Variant ? variant_ : EmptyNode().variant_; }

  // Writable access for building: turns an empty node into the asked form.
  Map& GetMap() {
    if (type_ == Type::Empty) type_ = Type::Map;
    return map_;
  }
  Array& GetArray() {
    if (type_ == Type::Empty) type_ = Type::Array;
    return array_;
  }
  TValue& GetVariant() {
    if (type_ == Type::Empty) type_ = Type::Variant;
    return variant_;
  }

  static const AkJsonBase& EmptyNode() {
    static const AkJsonBase empty;
    return empty;
  }

 private:
  Type type_ = Type::Empty;
  Map map_;
  Array array_;
  TValue variant_;
};

using AkJson = AkJsonBase<AkVariant, std::string>;

}  // namespace WwiseAuthoringAPI
}  // namespace AK
