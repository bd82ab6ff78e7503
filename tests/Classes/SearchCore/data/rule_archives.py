#!/usr/bin/python3
# Rule-set archives written by another implementation of the keyed-archive
# format (Python's plistlib, binary, with UID references), and a reader that
# lists the classes and keys of an archive the program wrote.
#   rule_archives.py write DIR     writes the archives below into DIR
#   rule_archives.py classes FILE  prints {"classes": [[name, [keys...]], ...]}
import json
import os
import plistlib
import sys
from datetime import datetime, timezone

EPOCH_2001 = datetime(2001, 1, 1, tzinfo=timezone.utc).timestamp()


class Archive:
    def __init__(self):
        self.objects = ["$null"]
        self.class_refs = {}

    def add(self, value):
        self.objects.append(value)
        return plistlib.UID(len(self.objects) - 1)

    def cls(self, name, chain):
        if name not in self.class_refs:
            self.class_refs[name] = self.add({"$classname": name, "$classes": chain + ["NSObject"]})
        return self.class_refs[name]

    def obj(self, name, fields, chain=None):
        d = dict(fields)
        d["$class"] = self.cls(name, [name] + (chain or []))
        return self.add(d)

    def array(self, uids):
        return self.obj("NSArray", {"NS.objects": uids})

    def date(self, y, m, d, hh=0, tz_hours=9):
        t = datetime(y, m, d, hh, tzinfo=timezone.utc).timestamp() - tz_hours * 3600
        return self.obj("NSDate", {"NS.time": float(t - EPOCH_2001)})

    def cond(self, name, op, **extra):
        fields = {"coderKey_operatorType": op}
        fields.update(extra)
        return self.obj(name, fields, ["KTCMPredicCond"])

    def unit(self, use, key, key_type, cond, join, items=None):
        fields = {"coderKey_isUse": use, "coderKey_searchKey": key, "coderKey_searchKeyType": key_type,
                  "coderKey_compoundType": join}
        if cond is not None:
            fields["coderKey_predicCond"] = cond
        if items is not None:
            fields["coderKey_extSearchKeyItemArray"] = self.array([self.add(s) for s in items])
        return self.obj("KTCMPredicateUnit", fields)

    def finish(self, root):
        top = {"$archiver": "NSKeyedArchiver", "$version": 100000, "$top": {"root": root},
               "$objects": self.objects}
        return plistlib.dumps(top, fmt=plistlib.FMT_BINARY)


def rule_set(with_query=False, version=2, bad_operator=False):
    a = Archive()
    text = a.cond("KTCMPredicCondSelString", 50 if bad_operator else 1,
                  coderKey_rhValue=a.add("やまだ"), coderKey_caseSensitive=False,
                  coderKey_companySensitive=True, coderKey_ignoreWhiteSpaces=False,
                  coderKey_excludeWhiteSpaces=False)
    date = a.cond("KTCMPredicCondSelDate", 9, coderKey_rhValue1=a.date(1990, 1, 5),
                  coderKey_rhValue2=a.date(1990, 1, 1))
    rcv = a.cond("KTCMPredicCondSelReceiverInf", 1, coderKey_searchSubKey=10,
                 coderKey_rhValue=a.add("東京"), coderKey_caseSensitive=True,
                 coderKey_companySensitive=False, coderKey_ignoreWhiteSpaces=True)
    his = a.cond("KTCMPredicCondSelHisType", 65, coderKey_searchSubKey=1)
    age = a.cond("KTCMPredicCondSelInt", 9, coderKey_rhValue1=a.add(40), coderKey_rhValue2=a.add(20))
    units = [a.unit(True, 9, 1, text, 1, ["searchAll", "searchLastNamePronunciation"]),
             a.unit(True, 0, 3, date, 2),
             a.unit(False, 32, 12, rcv, 1),
             a.unit(True, 49, 10, his, 1),
             a.unit(True, 0, 2, age, 1),
             a.unit(True, 0, 6, a.cond("KTCMPredicCondSelGender", 25), 1),
             a.unit(True, 0, 0, None, 1)]
    fields = {"coderKey_predicateUnitArray": a.array(units)}
    if version is not None:
        fields["coderKey_ktPredicateSpecVersion"] = a.add(version)
    if with_query:
        # A query carried in the file: an object graph of the other program's
        # query classes, which this program never trusts.
        expr = a.obj("NSExpression", {"NSExpressionType": 3, "NSKeyPath": a.add("lastName")})
        fields["coderKey_predicate"] = a.obj("NSComparisonPredicate", {
            "NSLeftExpression": expr, "NSRightExpression": expr, "NSPredicateOperatorType": 4},
            ["NSPredicate"])
    return a.finish(a.obj("KTCMPredicate", fields))


def broken():
    a = Archive()
    units = [a.add("not a rule")]
    return a.finish(a.obj("KTCMPredicate", {"coderKey_ktPredicateSpecVersion": a.add(2),
                                            "coderKey_predicateUnitArray": a.array(units)}))


def write(folder):
    files = {"plain.archive": rule_set(),
             "with_query.archive": rule_set(with_query=True),
             "no_version.archive": rule_set(version=None),
             "bad_operator.archive": rule_set(bad_operator=True),
             "broken.archive": broken()}
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def classes(path):
    with open(path, "rb") as f:
        top = plistlib.load(f)
    objects = top["$objects"]
    out = []
    for o in objects:
        if isinstance(o, dict) and "$class" in o:
            cls = objects[o["$class"].data]
            out.append([cls["$classname"], sorted(k for k in o if k != "$class")])
    print(json.dumps({"classes": out}, ensure_ascii=False))


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2])
    else:
        classes(sys.argv[2])
