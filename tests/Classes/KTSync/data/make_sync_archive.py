#!/usr/bin/env python3
"""Writes keyed archives of sync results with Python's plistlib, an oracle
independent of the program's archiver: good.archive (two results, one with a
pair list, an overflow set and a phone multi-value, one without the phone key)
and foreign.archive (a result holding an object of a class not allowed)."""
import datetime
import plistlib
import sys
from plistlib import UID

def archive(extra_foreign=False):
    objects = ['$null']

    def add(o):
        objects.append(o)
        return UID(len(objects) - 1)

    classes = {}

    def cls(name, chain):
        if name not in classes:
            classes[name] = add({'$classname': name, '$classes': chain})
        return classes[name]

    def array(items):
        return add({'$class': cls('NSMutableArray', ['NSMutableArray', 'NSArray', 'NSObject']),
                    'NS.objects': [add(i) if not isinstance(i, UID) else i for i in items]})

    def dictionary(d):
        keys = [add(k) for k in d]
        vals = [v if isinstance(v, UID) else add(v) for v in d.values()]
        return add({'$class': cls('NSDictionary', ['NSDictionary', 'NSObject']), 'NS.keys': keys, 'NS.objects': vals})

    def date(dt):
        ref = datetime.datetime(2001, 1, 1, tzinfo=datetime.timezone.utc)
        return add({'$class': cls('NSDate', ['NSDate', 'NSObject']), 'NS.time': (dt - ref).total_seconds()})

    root_index = len(objects)
    objects.append(None)  # the root list, filled in below

    pair = add({'$class': cls('KTSyncItemPair', ['KTSyncItemPair', 'NSObject']), 'vrn': 7, 'ab': add('ENTRY-1')})
    first = {
        '$class': cls('KTSyncResult', ['KTSyncResult', 'NSObject']),
        'abUniqueId': add('AB-1'),
        'lastUpdate': date(datetime.datetime(2026, 1, 2, 3, 4, 5, tzinfo=datetime.timezone.utc)),
        'firstName': add('花子'),
        'lastName': add('山田'),
        'homePostCode': add('100-0005'),
        'dateOfBirth': date(datetime.datetime(1980, 12, 30, 15, 0, 0, tzinfo=datetime.timezone.utc)),
        'image': add(b'\x89PNG picture'),
        'homePhoneItems': dictionary({'id1': '03-1111', 'phoneDevice1': '電話'}),
        'phoneItemAddressBook': array([array(['090-1', '_$!<Mobile>!$_'])]),
        'phoneItemPair': array([pair]),
        'overflowedPhoneNameAddressBook': add({'$class': cls('NSMutableSet', ['NSMutableSet', 'NSSet', 'NSObject']),
                                               'NS.objects': [add('0311112222')]}),
    }
    if extra_foreign:
        first['image'] = add({'$class': cls('NSURL', ['NSURL', 'NSObject']), 'NS.relative': add('file:///x')})
    second = {'$class': cls('KTSyncResult', ['KTSyncResult', 'NSObject']), 'abUniqueId': add('AB-2')}
    refs = [add(first), add(second)]
    objects[root_index] = {'$class': cls('NSArray', ['NSArray', 'NSObject']), 'NS.objects': refs}
    return plistlib.dumps({'$archiver': 'NSKeyedArchiver', '$version': 100000, '$objects': objects,
                           '$top': {'root': UID(root_index)}}, fmt=plistlib.FMT_BINARY)

out = sys.argv[1]
with open(out + '/good.archive', 'wb') as f:
    f.write(archive())
with open(out + '/foreign.archive', 'wb') as f:
    f.write(archive(extra_foreign=True))
