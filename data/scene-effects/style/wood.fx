// The wood room: its table furniture (rails, apron and legs in honey oak), its textures and room mesh variants.
texture txtr_rail_long < string file = "rail_long_wood.png"; >;
texture txtr_rail_short < string file = "rail_short_wood.png"; >;
texture txtr_apron < string file = "apron_wood.png"; int autouse = 1; >;
texture txtr_leg < string file = "leg_wood.png"; int autouse = 1; >;

// The wood room: its textures and the variant of each room mesh.
texture txtr_room_floor < string file = "room_floor_wood.png"; int autouse = 1; >;
texture txtr_room_podium < string file = "room_podium_wood.png"; int autouse = 1; >;
texture txtr_room_round_wall < string file = "room_round_wall_wood.png"; int autouse = 1; >;
texture txtr_room_flat_wall < string file = "room_flat_wall_wood.png"; int autouse = 1; >;
texture txtr_room_ceil < string file = "room_ceil_wood.png"; int autouse = 1; >;
texture txtr_room_posters < string file = "room_posters_wood.png"; int autouse = 1; >;
texture txtr_far_decor < string file = "room_far_decor.png"; int autouse = 1; >;
mesh RoomFloor < string file = "RoomFloor2%SIZE%"; >;
mesh RoomPodium < string file = "RoomPodium2%SIZE%"; >;
mesh RoomRoundWall < string file = "RoomRoundWall2%SIZE%"; >;
mesh RoomFlatWall < string file = "RoomFlatWall2%SIZE%"; >;
mesh RoomCeil < string file = "RoomCeil2%SIZE%"; >;
mesh RoomPosters < string file = "RoomPosters2%SIZE%"; >;
mesh RoomFarDecor < string file = "RoomFarDecor%SIZE%"; >;
mesh RoomCeilLamp < string file = "RoomCeilLamp2%SIZE%"; >;
