'''python-dbusmock template: the GlobalShortcuts interface of the desktop portal

Answers CreateSession and BindShortcuts the way xdg-desktop-portal does:
the call returns the request's object path at once, and the outcome comes
as a Response signal on that path, which the caller predicts from its
unique name and the handle_token it passed.

Parameters:
  bind_response: the response code of BindShortcuts (0 accepted, 1 the user
                 cancelled, 2 refused); 0 by default

Control methods (org.freedesktop.DBus.Mock):
  Activate(id):     emits Activated for that shortcut in the latest session
  BoundTriggers():  the preferred triggers bound so far, oldest first
  OpenSessions():   the number of sessions not closed yet
'''

import dbus
import dbus.service
from dbusmock import MOCK_IFACE
from gi.repository import GLib

BUS_NAME = 'org.freedesktop.portal.Desktop'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
MAIN_IFACE = 'org.freedesktop.portal.GlobalShortcuts'
SYSTEM_BUS = False

REQUEST_IFACE = 'org.freedesktop.portal.Request'
SESSION_IFACE = 'org.freedesktop.portal.Session'


def load(mock, parameters):
    mock.bind_response = int(parameters.get('bind_response', 0))
    mock.sessions = []
    mock.closed = set()
    mock.triggers = []
    mock.AddProperties(MAIN_IFACE, {'version': dbus.UInt32(1)})


def _sender_part(sender):
    return sender[1:].replace('.', '_')


def _respond(mock, sender, token, code, results):
    path = f'{MAIN_OBJ}/request/{_sender_part(sender)}/{token}'

    # After the method's reply, as the real portal does.
    def emit():
        mock.EmitSignalDetailed(REQUEST_IFACE, 'Response', 'ua{sv}', [dbus.UInt32(code), results],
                                {'path': path, 'destination': sender})
        return False

    GLib.idle_add(emit)
    return dbus.ObjectPath(path)


@dbus.service.method(MAIN_IFACE, in_signature='a{sv}', out_signature='o', sender_keyword='sender')
def CreateSession(self, options, sender=None):
    session = f'{MAIN_OBJ}/session/{_sender_part(sender)}/{options["session_handle_token"]}'
    self.AddObject(session, SESSION_IFACE, {}, [
        ('Close', '', '', f'objects["{MAIN_OBJ}"].closed.add("{session}")'),
    ])
    self.sessions.append(session)
    return _respond(self, sender, options['handle_token'], 0,
                    dbus.Dictionary({'session_handle': dbus.String(session)}, signature='sv'))


@dbus.service.method(MAIN_IFACE, in_signature='oa(sa{sv})sa{sv}', out_signature='o', sender_keyword='sender')
def BindShortcuts(self, session, shortcuts, parent_window, options, sender=None):
    for _, properties in shortcuts:
        self.triggers.append(str(properties.get('preferred_trigger', '')))
    results = dbus.Dictionary({
        'shortcuts': dbus.Array([dbus.Struct((shortcut_id, dbus.Dictionary(properties, signature='sv')))
                                 for shortcut_id, properties in shortcuts], signature='(sa{sv})'),
    }, signature='sv')
    return _respond(self, sender, options['handle_token'], self.bind_response, results)


@dbus.service.method(MOCK_IFACE, in_signature='s', out_signature='')
def Activate(self, shortcut_id):
    self.EmitSignal(MAIN_IFACE, 'Activated', 'osta{sv}',
                    [dbus.ObjectPath(self.sessions[-1]), shortcut_id, dbus.UInt64(0), dbus.Dictionary({}, signature='sv')])


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='as')
def BoundTriggers(self):
    return dbus.Array(self.triggers, signature='s')


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='u')
def OpenSessions(self):
    return dbus.UInt32(len([s for s in self.sessions if s not in self.closed]))
